pragma ComponentBehavior: Bound
import QtQuick
import Orilo

// The language list under the language button: a bordered box with one row per language.
Rectangle {
    id: menu

    // Takes the focus when a language is chosen from the keyboard: the rows go.
    property Item focus_home: null

    function focus_first() {
        const first = options.itemAt(0);
        if (first)
            first.forceActiveFocus(Qt.OtherFocusReason);
    }

    width: 298
    height: 8 + 30 * options.count
    radius: 10
    color: "transparent"
    border.width: 1
    border.color: Theme.divider

    Repeater {
        id: options

        model: MainWindow.languages
        delegate: LanguageOption {
            id: language_option
            required property var model
            focus_home: menu.focus_home
            row: LanguageRow {
                source: language_option.model
            }
        }
    }
}
