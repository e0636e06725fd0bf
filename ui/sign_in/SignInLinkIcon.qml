import QtQuick
import Orilo

// The external-link glyph in front of the sign-in button's label: a box open at the top
// right with an arrow leaving it.
Icon {
    icon: Icons.external_link
    color: Theme.white
    size: 16
}
