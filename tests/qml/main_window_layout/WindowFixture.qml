import QtQuick
import Orilo

// Shared set-up of the main window tests: the interface back at its start
// values, then a signed-in account, the dark palette and no animation; and
// every raised callback recorded as `name(arguments)` with the view it saw.
Item {
    id: fixture

    property var calls: []
    property var views: []

    function reset() {
        harness.reset();
        harness.set_state("account_state", 4);
        MainWindow.theme.dark = true;
        MainWindow.theme.reduced_motion = true;
        WindowState.adding_project = false;
        if (WindowState.settings_popup)
            WindowState.settings_popup.close();
        harness.select_language("en");
        clear();
    }
    // Shows a main window the test made and waits until the content under its sign-in layer
    // has loaded and is drawn: the window draws its first frame before that.
    function show_window(test, window) {
        window.visible = true;
        test.tryVerify(() => window.content_ready, 5000, "the content under the sign-in layer loads");
        window.update();
        test.waitForRendering(window.contentItem);
    }
    function clear() {
        calls = [];
        views = [];
    }
    // A conversations model with one row per kind.
    function conversation_rows(kinds) {
        return harness.make_model(["id", "kind", "title"], kinds.map((kind, i) => ["c" + i, kind, "Row " + i]));
    }

    Connections {
        target: harness
        function onRaised(name, args) {
            fixture.calls.push(name + "(" + args.map(a => JSON.stringify(a)).join(", ") + ")");
            fixture.views.push(MainWindow.view);
        }
    }
}
