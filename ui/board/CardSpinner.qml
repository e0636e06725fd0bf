import QtQuick
import Orilo

// The 12 px spinner after a running card's title.
Item {
    implicitWidth: 12
    implicitHeight: 12

    Spinner {
        size: 12
    }
}
