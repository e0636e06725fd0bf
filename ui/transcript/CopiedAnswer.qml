import QtQuick
import Orilo

// What the copy row reaches of its answer: the row it shows the time of, whether "Copied"
// shows, and the copy itself; AssistantMessage is one. The copy row names this type, not
// AssistantMessage: Qt 6.4 refuses a property type that names the file making the part.
Item {
    property ItemRow row: null
    property bool copied: false

    signal copy_requested
}
