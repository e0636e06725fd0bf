import QtQuick
import Orilo

// Where the user writes to the agent: the input, the mode pills with their hint and the send
// button, which stops the turn while one runs. Return sends, Shift+Return breaks the line;
// Page Up/Down (and Home/End while empty or with Ctrl) scroll the message list. A long draft
// is edited through a part of it around the caret: the input holds that part, the rest waits
// before and after it, and the part moves with the caret. Laid out whole, a long line holds
// the window at every key.
Item {
    id: composer

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane

    readonly property alias input: input
    readonly property alias send_button: send_button
    readonly property alias input_area: input_area
    // The draft around the part the input holds.
    property string before: ""
    property string after: ""
    // The input holds about this many characters of a longer draft; Ctrl+A selects the whole.
    readonly property int part_chars: 8192
    property bool all_selected: false
    readonly property string text: before + input.text + after
    readonly property bool text_empty: input.length === 0 && before.length === 0 && after.length === 0
    readonly property bool focused: input.activeFocus
    readonly property real natural_height: input.contentHeight
    readonly property real box_height: Math.min(Math.max(natural_height + 70, 108), 260)
    property real animated_box_height: box_height
    Behavior on animated_box_height  {
        NumberAnimation {
            duration: Theme.duration_fast
        }
    }

    readonly property bool send_hovered: send_button.hovered
    readonly property bool busy_animating: pane.running && !send_hovered && !Theme.reduced_motion
    readonly property real busy_phase: busy_animating ? (AnimationClock.time % 3200) / 3200 : 0
    readonly property color send_color: {
        if (pane.running)
            return Theme.text;
        if (text_empty || !pane.signed_in)
            return Theme.track;
        if (send_hovered)
            return Theme.accent_button_hover;
        return Theme.accent_button;
    }

    function logo_mix(p) {
        if (p < 0.35)
            return 0;
        if (p < 0.5)
            return (p - 0.35) / 0.15;
        if (p < 0.85)
            return 1;
        return 1 - (p - 0.85) / 0.15;
    }
    function clear() {
        before = "";
        after = "";
        all_selected = false;
        input.clear();
    }
    function set_text(text) {
        show_part(text, text.length, text.length);
        input_area.contentY = Math.max(0, input_area.contentHeight - input_area.height);
    }
    // The input holds the part of `whole` around `caret`, with the selection from `anchor`.
    function show_part(whole: string, anchor: int, caret: int) {
        const from = Math.max(0, Math.min(caret - part_chars / 2, whole.length - part_chars));
        const to = Math.min(whole.length, from + part_chars);
        all_selected = false;
        before = whole.substring(0, from);
        after = whole.substring(to);
        input.text = whole.substring(from, to);
        input.cursorPosition = Math.max(0, Math.min(anchor - from, input.length));
        input.moveCursorSelection(caret - from, TextEdit.SelectCharacters);
    }
    // The part moves once the caret comes near its end with more of the draft beyond, or once
    // the part has grown long.
    function follow_caret() {
        if (all_selected)
            return;
        const caret = input.cursorPosition;
        const near_start = before !== "" && caret < part_chars / 4;
        const near_end = after !== "" && caret > input.length - part_chars / 4;
        if (!near_start && !near_end && input.length <= 2 * part_chars)
            return;
        const anchor = caret === input.selectionStart ? input.selectionEnd : input.selectionStart;
        show_part(text, before.length + anchor, before.length + caret);
    }
    // The selection in the whole draft: [start, end).
    function selection_in_draft() {
        if (all_selected)
            return [0, text.length];
        return [before.length + input.selectionStart, before.length + input.selectionEnd];
    }
    // A key that types a character, which replaces the selection.
    function typed(event): bool {
        const plain = (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0;
        return plain && event.text.length > 0 && event.text.charCodeAt(0) >= 32 && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter;
    }
    // Ctrl+A, copy, cut and paste over a draft longer than the part the input holds; typing
    // over the whole selection empties the draft before the input takes the key.
    function handle_long_draft_key(event: KeyEvent, standard: string) {
        const in_part = before !== "" || after !== "";
        if (standard === "select_all" && in_part) {
            event.accepted = true;
            input.selectAll();
            all_selected = true;
        } else if ((standard === "copy" || standard === "cut") && all_selected) {
            event.accepted = true;
            pane.copy_text(text);
            if (standard === "cut")
                clear();
        } else if (standard === "paste") {
            const pasted = ClipboardText.text();
            if (text.length + pasted.length <= part_chars)
                return;
            event.accepted = true;
            const selection = selection_in_draft();
            const start = selection[0];
            const end = selection[1];
            const whole = text;
            const caret = start + pasted.length;
            show_part(whole.substring(0, start) + pasted + whole.substring(end), caret, caret);
        } else if (all_selected && (typed(event) || event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete)) {
            before = "";
            after = "";
            all_selected = false;
        }
    }
    function focus_input() {
        input.forceActiveFocus();
    }
    function mode_hint(mode) {
        if (mode === Mode.Ask)
            return qsTr("asks before every change");
        if (mode === Mode.Edits)
            return qsTr("file edits in this folder go through");
        return qsTr("everything goes through, except leaving the sandbox");
    }
    // The keys the composer takes before the input sees them.
    // `standard`: the standard key the event is, of those a long draft handles ("select_all",
    // "copy", "cut", "paste"), or "".
    function handle_key(event, standard) {
        const key = event.key;
        const ctrl = (event.modifiers & Qt.ControlModifier) !== 0;
        handle_long_draft_key(event, standard);
        if (event.accepted)
            return;
        if (key === Qt.Key_Return || key === Qt.Key_Enter) {
            if (event.modifiers & Qt.ShiftModifier)
                return;
            event.accepted = true;
            pane.submit();
        } else if (key === Qt.Key_PageUp || key === Qt.Key_PageDown) {
            event.accepted = true;
            pane.scroll_by_key(key === Qt.Key_PageUp ? "PageUp" : "PageDown");
        } else if ((key === Qt.Key_Home || key === Qt.Key_End) && (ctrl || text_empty)) {
            event.accepted = true;
            pane.scroll_by_key(key === Qt.Key_Home ? "Home" : "End");
        }
    }
    // The caret stays in view, wherever the user edits a tall draft.
    function keep_caret_visible() {
        const top = input.cursorRectangle.y;
        const bottom = top + input.cursorRectangle.height;
        if (top < input_area.contentY)
            input_area.contentY = top;
        else if (bottom > input_area.contentY + input_area.height)
            input_area.contentY = bottom - input_area.height;
        input_area.contentY = Math.max(0, Math.min(input_area.contentY, input_area.contentHeight - input_area.height));
    }

    width: 600
    height: animated_box_height
    ClockUser {
        active: composer.busy_animating && composer.visible
    }

    BoxShadow {
        corner_radius: 16
        offset_y: 4
        blur: composer.focused ? 22 : 10
        fade_duration: Theme.duration
        card_width: composer.width
        card_height: composer.height
    }

    Rectangle {
        id: box
        objectName: "composer_box"
        anchors.fill: parent
        radius: 16
        color: Theme.surface
        border.width: 1
        border.color: composer.focused ? Theme.peach : Theme.border_strong
        Behavior on border.color  {
            ColorAnimation {
                duration: Theme.duration
            }
        }

        Text {
            id: placeholder
            objectName: "placeholder"
            x: 16
            y: 14
            visible: composer.text_empty
            text: composer.pane.signed_in ? qsTr("Ask Orilo to do something in this folder...") : qsTr("Sign in to talk to Orilo")
            textFormat: Text.PlainText
            color: Theme.text_muted
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: input_area
            x: 16
            y: 14
            width: composer.width - 32
            height: Math.max(0, composer.height - 64)
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, input.contentHeight)
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            onHeightChanged: composer.keep_caret_visible()

            TextEdit {
                id: input
                objectName: "composer_input"
                width: input_area.width
                height: input_area.contentHeight
                enabled: composer.pane.signed_in
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                color: Theme.text
                selectionColor: Theme.peach
                selectedTextColor: Theme.selected_text
                selectByMouse: true
                font.pixelSize: 14
                Keys.onPressed: event => composer.handle_key(event, event.matches(StandardKey.SelectAll) ? "select_all" : event.matches(StandardKey.Copy) ? "copy" : event.matches(StandardKey.Cut) ? "cut" : event.matches(StandardKey.Paste) ? "paste" : "")
                onCursorRectangleChanged: composer.keep_caret_visible()
                onCursorPositionChanged: Qt.callLater(composer.follow_caret)
                onLengthChanged: Qt.callLater(composer.follow_caret)
                onSelectionStartChanged: composer.all_selected = composer.all_selected && selectionStart === 0
                onSelectionEndChanged: composer.all_selected = composer.all_selected && selectionEnd === length
                Accessible.role: Accessible.EditableText
                Accessible.name: placeholder.text
            }
        }

        Item {
            id: bar
            objectName: "composer_bar"
            x: 10
            y: composer.height - 44
            width: composer.width
            height: 34

            Row {
                id: options
                y: 3
                spacing: 2

                Repeater {
                    model: composer.pane.mode_names
                    delegate: ModeOption {
                        required property int index
                        required property string modelData
                        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                        conversation_pane: composer.pane // qmllint disable unqualified
                        option_index: index
                        label: modelData
                    }
                }
            }
            Text {
                objectName: "mode_hint"
                x: options.width + 2
                width: Math.max(0, composer.width - 44 - 10 - x - 8)
                height: 34
                text: composer.mode_hint(composer.pane.mode)
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.text_muted
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ButtonBase {
            id: send_button
            objectName: "send_button"
            x: composer.width - 44
            y: composer.height - 44
            width: 34
            height: 34
            readonly property color fill: send_fill.color
            Accessible.name: composer.pane.running ? qsTr("Stop") : qsTr("Send")
            onClicked: {
                if (composer.pane.running)
                    composer.pane.stop_requested();
                else
                    composer.pane.submit();
            }

            Rectangle {
                id: send_fill
                anchors.fill: parent
                radius: 17
                color: composer.send_color
                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration
                    }
                }

                // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                // qmllint disable unqualified
                Loader {
                    active: !composer.pane.running
                    visible: active
                    sourceComponent: SendArrow {
                        empty: composer.text_empty
                    }
                }
                Loader {
                    active: composer.pane.running
                    visible: active
                    sourceComponent: BusyStopSquare {
                        animating: composer.busy_animating
                        phase: composer.busy_phase
                        mix: composer.logo_mix(composer.busy_phase)
                    }
                }
                Loader {
                    objectName: "busy_logo"
                    active: composer.pane.running && composer.busy_animating
                    visible: active
                    sourceComponent: BusyLogo {
                        phase: composer.busy_phase
                        mix: composer.logo_mix(composer.busy_phase)
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
