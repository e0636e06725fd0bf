import QtQuick

// What a card's action buttons reach of their card; BoardCard is one. The buttons name this
// type, not BoardCard: Qt 6.4 refuses a property type that names the file making the part.
Item {
    property bool hovered: false
    // A button of the card is under the pointer: the card stays hovered.
    property bool action_hovered: false
    // The delete control asks whether to delete.
    property bool confirming: false
    // The card's title, which its buttons name to assistive technology.
    property string title: ""

    signal edit_requested
    signal archive_requested
    signal delete_requested
}
