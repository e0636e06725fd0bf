import QtQuick
import Orilo

// The mark of a running tool call.
Spinner {
    y: (38 - size) / 2
    size: 14
}
