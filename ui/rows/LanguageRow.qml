import QtQuick

// One entry of the language list as the screens read it (the languages model's roles), typed
// so that the lint checks every name read from it. source is the delegate's model object, or a
// plain object of the same fields.
QtObject {
    property var source: null

    // Empty for the system entry.
    readonly property string code: source?.code ?? ""
    readonly property string label: source?.label ?? ""
}
