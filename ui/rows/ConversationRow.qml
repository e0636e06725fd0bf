import QtQuick

// One sidebar row as the screens read it (the conversations model's roles), typed so that the
// lint checks every name read from it. source is the delegate's model object, or a plain
// object of the same fields; a field it lacks reads as the core's default.
QtObject {
    property var source: null

    readonly property string id: source?.id ?? ""
    readonly property int kind: source?.kind ?? 0
    readonly property string title: source?.title ?? ""
    readonly property int column: source?.column ?? 0
    readonly property int count: source?.count ?? 0
    readonly property int member_count: source?.member_count ?? 0
    readonly property bool expanded: source?.expanded ?? false
    readonly property bool fresh: source?.fresh ?? false
    readonly property bool leaving: source?.leaving ?? false
    readonly property bool locked: source?.locked ?? false
    readonly property bool running: source?.running ?? false
    readonly property bool selected: source?.selected ?? false
}
