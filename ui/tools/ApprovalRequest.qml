import QtQuick

// What the answer buttons reach of their prompt: the request they answer and where the answer
// goes; PermissionPrompt is one. The buttons name this type, not PermissionPrompt: Qt 6.4
// refuses a property type that names the file making the part.
Item {
    // What the answer names: this request, even when another one names the same tool call.
    property string request_id: ""
    // What is asked, as the answer buttons say it to a screen reader.
    property string spoken: ""
    // Answered from the keyboard: the line saying how it ended takes the focus the buttons had.
    property bool outcome_takes_focus: false

    // Raised by the buttons; forwarded to the conversation pane.
    signal answer(string request_id, int choice)
}
