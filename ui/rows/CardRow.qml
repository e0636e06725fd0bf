import QtQuick

// One board card as the screens read it (the cards model's roles), typed so that the lint
// checks every name read from it. source is the delegate's model object, or a plain object of
// the same fields; a field it lacks reads as the core's default.
QtObject {
    property var source: null

    readonly property string id: source?.id ?? ""
    readonly property int column: source?.column ?? 0
    readonly property string title: source?.title ?? ""
    readonly property string description: source?.description ?? ""
    readonly property string folder: source?.folder ?? ""
    readonly property string project: source?.project ?? ""
    readonly property string project_id: source?.project_id ?? ""
    readonly property real y: source?.y ?? 0
    readonly property real height: source?.height ?? 0
    readonly property bool editing: source?.editing ?? false
    readonly property bool fresh: source?.fresh ?? false
    readonly property bool just_moved: source?.just_moved ?? false
    readonly property bool leaving: source?.leaving ?? false
    readonly property bool running: source?.running ?? false
}
