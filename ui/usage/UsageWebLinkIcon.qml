import QtQuick
import Orilo

// The external-link mark before "Details on the web".
Icon {
    icon: "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6"
    size: 16
    Accessible.ignored: true
}
