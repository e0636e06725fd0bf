import QtQuick
import Orilo

// A tool's output in its scroller: read-only, selectable, plain text. While the tool runs the
// text reaches the screen at most once per frame, and new output is appended rather than laid
// out again. The view stays at the end while the user is there, and stays put once they
// scroll up.
Flickable {
    id: scroller

    property string output: ""
    property bool live: false
    readonly property string placeholder: qsTr("No output yet. Some programs only print when they finish.")
    // The height the text takes at this width.
    readonly property real text_height: edit.implicitHeight
    readonly property alias text_item: edit
    // Whether the view follows the end of the text.
    property bool pinned: true

    property bool pending: false
    property string shown: ""
    property bool shows_output: false
    property bool scrolling_by_code: false

    function apply() {
        pending = false;
        const next = output !== "" ? output : placeholder;
        const is_output = output !== "";
        if (is_output && shows_output && next.length > shown.length && next.startsWith(shown))
            edit.insert(edit.length, next.substring(shown.length));
        else if (next !== shown || is_output !== shows_output)
            edit.text = next;
        shown = next;
        shows_output = is_output;
    }

    // Puts the end in view when following it.
    function pin() {
        if (!pinned) {
            returnToBounds();
            return;
        }
        scrolling_by_code = true;
        contentY = Scrolling.end_y(scroller);
        scrolling_by_code = false;
    }

    // What assistive technology may not do: the output is a record and cannot be rewritten.
    function set_value(value) {
        return false;
    }

    onOutputChanged: {
        if (live)
            pending = true;
        else
            apply();
    }
    onLiveChanged: {
        if (!live)
            apply();
    }
    onPlaceholderChanged: {
        if (output === "")
            apply();
    }
    onContentHeightChanged: pin()
    onHeightChanged: pin()
    onContentYChanged: {
        if (!scrolling_by_code)
            pinned = contentY >= Scrolling.end_y(scroller) - 1;
    }
    Component.onCompleted: {
        apply();
        pin();
    }

    clip: true
    contentWidth: width
    contentHeight: edit.height
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    FrameAnimation {
        running: scroller.pending
        onTriggered: scroller.apply()
    }

    TextEdit {
        id: edit

        width: scroller.width
        height: implicitHeight
        readOnly: true
        selectByMouse: true
        selectByKeyboard: true
        persistentSelection: false
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: scroller.shows_output ? Theme.paper : Theme.text_muted
        selectionColor: Theme.peach
        selectedTextColor: Theme.selected_text
        font.family: Theme.font_mono
        font.pointSize: Theme.points(11.5)
        Accessible.role: Accessible.EditableText
        Accessible.readOnly: true
        Accessible.editable: false
        Accessible.multiLine: true
    }
}
