import QtQuick
import Orilo

// The activity panel's busy mark while a turn runs.
Spinner {
}
