import QtQuick

// One recent folder as the screens read it (the recent folders model's roles), typed so that
// the lint checks every name read from it. source is the delegate's model object, or a plain
// object of the same fields.
QtObject {
    property var source: null

    readonly property string path: source?.path ?? ""
    readonly property string title: source?.title ?? ""
}
