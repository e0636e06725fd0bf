import QtQuick

// One board lane (a project's row of columns) as the screens read it (the lanes model's roles),
// typed so that the lint checks every name read from it. source is the delegate's model
// object, or a plain object of the same fields; a field it lacks reads as the core's default.
QtObject {
    property var source: null

    readonly property string id: source?.id ?? ""
    readonly property string name: source?.name ?? ""
    readonly property real y: source?.y ?? 0
    readonly property real height: source?.height ?? 0
    readonly property bool adding: source?.adding ?? false
    // Child model: the card count of each column.
    readonly property var counts: source?.counts ?? null
}
