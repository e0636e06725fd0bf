import QtQuick

// One plan usage meter as the screens read it (the usage rows model's roles), typed so that
// the lint checks every name read from it. source is the delegate's model object, or a plain
// object of the same fields; a field it lacks reads as the core's default.
QtObject {
    property var source: null

    readonly property string title: source?.title ?? ""
    readonly property int percent: source?.percent ?? 0
    readonly property string used: source?.used ?? ""
    readonly property string left: source?.left ?? ""
    readonly property string resets: source?.resets ?? ""
    readonly property bool active: source?.active ?? false
}
