import QtQml
import Orilo

// What a permission request asks, in words: its title, and the whole of it as a screen
// reader speaks it, with what acts unseen in the agent's text marked as the card shows it.
QtObject {
    function title_for(name, path) {
        switch (name) {
        case "bash":
        case "pwsh":
            return qsTr("Orilo wants to run a command");
        case "write":
            return Fill.text(qsTr("Orilo wants to write {}"), path);
        case "edit":
        case "str_replace_editor":
            return Fill.text(qsTr("Orilo wants to edit {}"), path);
        case "web_fetch":
            return Fill.text(qsTr("Orilo wants to open {}"), path);
        case "job_kill":
            return qsTr("Orilo wants to stop a command");
        default:
            return Fill.text(qsTr("Orilo wants to use {}"), name);
        }
    }

    // The title and the whole command or path, which a title naming a path already holds.
    function spoken(name, target) {
        const title = ShownText.plain(title_for(name, target), false);
        const whole = ShownText.plain(target, true);
        if (whole === "" || title.indexOf(whole) >= 0)
            return title;
        return title + ": " + whole;
    }
}
