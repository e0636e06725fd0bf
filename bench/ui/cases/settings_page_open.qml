import QtQuick
import Orilo

// The whole window with the settings page opened and closed again and again, the language
// list flipping in between: a page is built on each opening and dropped on each closing.
QtObject {
    property var fixture: ({
            "properties": {
                "account_state": 4,
                "account_email": "ada@example.com",
                "account_message": "All good",
                "language_name": "System (English)",
                "orilo_binary_label": "orilo code 1.4.2 on PATH",
                "orilo_binary_path": "/usr/local/bin/orilo"
            },
            "models": {
                "languages": {
                    "roles": ["code", "label"],
                    "rows": [["", "System (English)"], ["en", "English"], ["es", "Español"]]
                }
            }
        })
    property int updates: 60

    function update(i) {
        if (i % 2 === 0) {
            WindowState.language_menu_open = i % 4 === 0;
            WindowState.settings_clicked();
        } else if (WindowState.settings_popup) {
            WindowState.settings_popup.close();
        }
    }
}
