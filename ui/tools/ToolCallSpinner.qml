import QtQuick
import Orilo

// The mark of a running tool call.
Spinner {
    size: 14
}
