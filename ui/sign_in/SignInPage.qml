import QtQuick
import QtQuick.Shapes
import Orilo

// The sign-in layer's page: a glow at the top, a card with the logo, the texts of the account
// state and that state's block, the note under it, and a credit line at the bottom.
Item {
    id: page

    property int account_state: AccountState.Checking
    property string note: ""
    property string sign_in_address: ""

    signal sign_in
    signal cancel_sign_in
    signal retry_checks
    signal open_link(string address)

    readonly property string title: account_state === AccountState.AccountProblem ? qsTr("orilo code is needed") : account_state === AccountState.WaitingForBrowser ? qsTr("Finish in your browser") : account_state === AccountState.Checking ? qsTr("Opening Orilo...") : qsTr("Sign in to Orilo")
    readonly property string explanation: account_state === AccountState.AccountProblem ? qsTr("The desktop app runs Orilo through orilo code, the terminal client. Install it, or set its path in Settings.") : account_state === AccountState.WaitingForBrowser ? qsTr("Authorize this computer on the Orilo page that just opened. This window continues by itself.") : account_state === AccountState.Checking ? qsTr("Checking the session of this computer.") : qsTr("One sign in for the desktop and the terminal: it is the same session as `orilo login`.")

    readonly property real card_width: Math.min(width - 48, 440)
    readonly property real column_width: card_width - 64
    // Header band, the gap under it and the bottom padding around the body.
    readonly property real card_height: 130 + 12 + body.implicitHeight + 32
    readonly property real card_x: (width - card_width) / 2
    readonly property real card_y: Math.max((height - card_height) / 2 - 10, 24)
    readonly property real glow_size: 1.8 * Math.max(width, height)
    readonly property alias card: card

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // A halo centred 0.12 of the glow's size above the top edge, fading out at 34 % of its
    // radius: only that inner disc is drawn.
    Shape {
        id: glow

        readonly property real radius: 0.34 * page.glow_size / 2
        readonly property color tint: Theme.dark ? Qt.rgba(0xf4 / 255, 0x3e / 255, 0x01 / 255, 34 / 255) : Qt.rgba(0xff / 255, 0xd1 / 255, 0xa3 / 255, 168 / 255)

        x: page.width / 2 - radius
        y: -0.12 * page.glow_size - radius
        width: 2 * radius
        height: 2 * radius

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: glow.radius
                centerY: glow.radius
                centerRadius: glow.radius
                focalX: glow.radius
                focalY: glow.radius
                GradientStop {
                    position: 0
                    color: glow.tint
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, 0)
                }
            }
            startX: 0
            startY: 0
            PathLine {
                x: glow.width
                y: 0
            }
            PathLine {
                x: glow.width
                y: glow.height
            }
            PathLine {
                x: 0
                y: glow.height
            }
            PathLine {
                x: 0
                y: 0
            }
        }
    }

    Item {
        id: card_place

        x: page.card_x
        y: page.card_y
        width: page.card_width
        height: page.card_height

        BoxShadow {
            corner_radius: 16
            blur: 50
            offset_y: 24
            card_width: card_place.width
            card_height: card_place.height
        }

        Rectangle {
            id: card

            objectName: "sign_in_card"
            anchors.fill: parent
            radius: 16
            color: Theme.surface
            border.width: 1
            border.color: Theme.border_strong

            // The band's lower corners fall below the clip, so only its top follows the card's
            // rounding; the gradient reaches the window colour at the band's bottom edge.
            Item {
                x: 1
                y: 1
                width: card.width - 2
                height: 129
                clip: true

                Rectangle {
                    width: parent.width
                    height: 129 + 16
                    radius: 15
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: Theme.surface
                        }
                        GradientStop {
                            position: 129 / (129 + 16)
                            color: Theme.background
                        }
                        GradientStop {
                            position: 1
                            color: Theme.background
                        }
                    }
                }
            }

            // The logo's waves are drawn for a 280 px view box, which is centred in the band.
            AnimatedLogo {
                x: (card.width - width) / 2
                y: 16
                width: Math.min(280, card.width)
                size: 70
            }

            Rectangle {
                x: 1
                y: 129
                width: card.width - 2
                height: 1
                color: Theme.divider
            }

            Column {
                id: body

                y: 142
                width: card.width
                topPadding: 8
                spacing: 12

                SectionLabel {
                    x: 32
                    width: page.column_width
                    horizontalAlignment: Text.AlignHCenter
                    text: "ORILO DOZODUV"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "sign_in_title"
                    x: 32
                    width: page.column_width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.title
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: 26
                    font.weight: Font.Medium
                    font.letterSpacing: -0.9
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "sign_in_explanation"
                    x: 32
                    width: page.column_width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: page.explanation
                    textFormat: Text.PlainText
                    color: Theme.text_secondary
                    font.pointSize: Theme.points(13.5)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                // One block per state, made afresh each time its state comes. Those not shown
                // at start are loaded by their files when first needed, not with the page.
                // Qt 6.4's qmllint does not see this file's ids inside the blocks' components.
                // qmllint disable unqualified
                Loader {
                    objectName: "browser_sign_in_step"
                    active: page.account_state === AccountState.SignedOut
                    visible: active
                    source: "BrowserSignInStep.qml"
                    onLoaded: {
                        item.page_width = Qt.binding(() => page.width);
                        item.clicked.connect(page.sign_in);
                    }
                }
                Loader {
                    objectName: "session_check_block"
                    active: page.account_state === AccountState.Checking
                    visible: active
                    sourceComponent: SessionCheckSpinner {
                        page_width: page.width
                    }
                }
                Loader {
                    objectName: "authorization_wait_step"
                    active: page.account_state === AccountState.WaitingForBrowser
                    visible: active
                    source: "AuthorizationWaitStep.qml"
                    onLoaded: {
                        item.page_width = Qt.binding(() => page.width);
                        item.sign_in_address = Qt.binding(() => page.sign_in_address);
                        item.open_clicked.connect(() => page.open_link(page.sign_in_address));
                        item.cancel_clicked.connect(page.cancel_sign_in);
                    }
                }
                Loader {
                    objectName: "install_command_line"
                    active: page.account_state === AccountState.AccountProblem
                    visible: active
                    source: "InstallCommandLine.qml"
                    onLoaded: {
                        item.page_width = Qt.binding(() => page.width);
                        item.clicked.connect(page.retry_checks);
                        // A wrong path in Settings is mended there: the settings page opens
                        // over this layer.
                        item.settings_clicked.connect(WindowState.settings_clicked);
                    }
                }
                Loader {
                    objectName: "sign_in_note"
                    active: page.note !== ""
                    visible: active
                    source: "SignInNote.qml"
                    onLoaded: {
                        item.page_width = Qt.binding(() => page.width);
                        item.raw = Qt.binding(() => page.note);
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    Text {
        objectName: "sign_in_credit"
        y: page.height - 34
        width: page.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Built with Qt Quick")
        textFormat: Text.PlainText
        color: Theme.text_muted
        font.family: Theme.font_mono
        font.pointSize: Theme.points(10.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
