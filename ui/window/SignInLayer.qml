import QtQuick
import Orilo

// The topmost layer: the sign-in page over the whole window for every account
// state but signed in. While its opacity is above 0, also during the fade-out,
// it takes every press, wheel and hover, so nothing beneath is reached. Signed in, it stays
// until what it covers is loaded.
Item {
    id: layer

    readonly property alias sign_in_page: page
    property bool content_ready: true

    opacity: MainWindow.account_state === AccountState.SignedIn && content_ready ? 0 : 1
    visible: opacity > 0
    AccessibleExtra.sends_visibility: true
    Behavior on opacity  {
        HouseAnimation {
            duration: Theme.duration_slow
        }
    }

    // A change of the account's state is said once the core has written all of it: the page's
    // title and its note, or the address signed in with.
    readonly property int account_state: MainWindow.account_state
    function say_account_state() {
        if (account_state === AccountState.SignedIn) {
            WindowState.announce(MainWindow.account_email);
            return;
        }
        const note = MainWindow.account_error;
        WindowState.announce(note === "" ? page.title : page.title + "\n" + note);
    }
    onAccount_stateChanged: Qt.callLater(layer.say_account_state)

    MouseArea {
        objectName: "sign_in_blocker"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    SignInPage {
        id: page
        x: 0
        y: 0
        width: layer.width
        height: layer.height
        account_state: MainWindow.account_state
        note: MainWindow.account_error
        sign_in_address: MainWindow.sign_in_url
        onSign_in: MainWindow.sign_in()
        onCancel_sign_in: MainWindow.cancel_sign_in()
        onRetry_checks: MainWindow.retry_checks()
        onOpen_link: address => MainWindow.open_link(address)
    }
}
