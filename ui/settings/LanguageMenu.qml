import QtQuick
import Orilo

// The language list under the language button: a bordered box with one row per language.
Rectangle {
    id: menu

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
            row: LanguageRow {
                source: language_option.model
            }
        }
    }
}
