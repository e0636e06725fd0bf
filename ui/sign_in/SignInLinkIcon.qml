import QtQuick
import Orilo

// The external-link glyph in front of the sign-in button's label: a box open at the top
// right with an arrow leaving it.
Icon {
    icon: "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6"
    color: Theme.white
    size: 16
}
