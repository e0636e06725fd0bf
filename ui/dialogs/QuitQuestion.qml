import QtQuick
import QtQuick.Templates as T
import Orilo

// Asked when the window is closed while some changes still cannot be saved: what would be
// lost and why, with Keep open (also Escape) and Quit anyway. It takes the focus when it
// opens, Keep open first; a closed question is destroyed.
T.Popup {
    id: popup

    readonly property var question: MainWindow.quit_question
    property bool answered: false
    readonly property string title: qsTr("Some changes are not saved")
    readonly property string intro: qsTr("If you quit now, these are lost:")
    readonly property string reason: question.reason !== "" ? Fill.text(qsTr("Saving failed: {}"), question.reason) : ""

    function answer(quit) {
        answered = true;
        close();
        if (quit)
            question.quit_anyway();
        else
            question.keep_open();
    }

    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 3)
    width: Math.min(420, parent.width - 40)
    // The templates give a popup no size of its own: without this the card would have none.
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: 20
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape

    onClosed: {
        if (!answered)
            question.keep_open();
        destroy();
    }

    // A dialog to assistive technology, named by its title; what is lost is its description.
    Binding {
        target: popup.contentItem ? popup.contentItem.parent : null
        property: "Accessible.name"
        value: popup.title
    }
    Binding {
        target: popup.contentItem ? popup.contentItem.parent : null
        property: "Accessible.description"
        value: [popup.intro].concat(popup.question.unsaved).concat(popup.reason !== "" ? [popup.reason] : []).join("\n")
    }

    // The core closed the question (a signal quit, say): nothing left to answer.
    Connections {
        target: popup.question
        function onChanged() {
            if (!popup.question.open && !popup.answered) {
                popup.answered = true;
                popup.close();
            }
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.shadow
    }

    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.width: 1
        border.color: Theme.border_strong
    }

    contentItem: Column {
        spacing: 12

        Text {
            objectName: "quit_question_title"
            width: parent.width
            text: popup.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Theme.points(15)
            font.weight: Font.DemiBold
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: popup.intro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Theme.points(13)
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Repeater {
            model: popup.question.unsaved
            Text {
                required property string modelData
                objectName: "unsaved_line"
                width: parent.width
                leftPadding: 12
                text: "• " + modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: Theme.points(13)
                color: Theme.text
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData
            }
        }
        Text {
            objectName: "quit_question_reason"
            width: parent.width
            visible: text !== ""
            text: popup.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Theme.points(12)
            color: Theme.danger
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("With the window open, every change tries to save them again.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Theme.points(12)
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            QuitQuestionButton {
                objectName: "keep_open_button"
                label: qsTr("Keep open")
                strong: true
                onClicked: popup.answer(false)
            }
            QuitQuestionButton {
                objectName: "quit_anyway_button"
                label: qsTr("Quit anyway")
                onClicked: popup.answer(true)
            }
        }
    }
}
