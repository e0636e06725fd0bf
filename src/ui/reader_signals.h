#pragma once

class QObject;
class QQuickItem;

namespace orilo::ui {

// State changes that Qt's AT-SPI bridge does not send, sent on the bridge's own bus connection
// so a screen reader takes them as the window's. Nothing is sent while no reader is connected.

// A state of an object's node changed: "expanded", "visible", ...
void send_state_change(QObject* object, const char* state, bool on);

// A subtree was shown or hidden: every accessible item under item (item included) gets its
// "visible" state. The bridge only sends "showing", so a reader that kept the nodes from while
// they were hidden would still take them for invisible and skip them.
void send_visibility(QQuickItem* item, bool shown);

}  // namespace orilo::ui
