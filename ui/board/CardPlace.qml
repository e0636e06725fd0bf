import QtQuick

// What a card reaches of its place on the board: whether the place must keep it, and whether
// the place has been made; CardSlot is one. The card names this type, not CardSlot: Qt 6.4
// refuses a property type that names the file making the part.
Loader {
    // Set by the card while it may not go away.
    property bool held: false
    // Whether its card shows at once (a place made by scrolling) rather than fading in.
    property bool made: false
}
