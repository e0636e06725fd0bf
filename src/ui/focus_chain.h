#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

namespace orilo::ui {

// The window's keyboard focus chain. Tab and Shift+Tab move the focus between the controls a
// user acts on, in reading order: every button (an item assistive technology sees as one) and
// every item that takes the focus on Tab, text inputs included, so Tab also leaves a text input
// and never types a tab. A popup that holds the focus keeps Tab inside itself, as does an item
// with a `keyboard_scope` property that is true (a popover drawn in the page); closed, it gives
// the focus back to the control that opened it. Space and Return
// press the focused button as its accessible press does, which is its click. A control reached
// in a scrolled list is scrolled into view. A list that makes only the rows near its view
// (row_lists.h) is made to make each row the way passes, so Tab reaches every row of it.
//
// Reading order is the order of the item tree, except for what a scrolled view holds (a list
// makes its rows in any order): those are read from the top down. Siblings that have a
// `reading_order()` function are read by the list of numbers it gives, the others by their
// place, top down.
class FocusChain : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE set_window NOTIFY window_changed)
    // The control the keyboard moved the focus to (by Tab, or by a key's action), while it
    // keeps the focus; else null.
    Q_PROPERTY(QQuickItem* item READ item NOTIFY item_changed)
    // Whether that control gets the focus mark: an input the user types into shows its focus
    // by its cursor; a read-only field shows none of its own.
    Q_PROPERTY(bool marked READ marked NOTIFY item_changed)
    // The part of that control the user sees, in window coordinates; empty when none is seen.
    Q_PROPERTY(QRectF rect READ rect NOTIFY rect_changed)

  public:
    using QObject::QObject;
    ~FocusChain() override;

    QQuickWindow* window() const { return window_; }
    void set_window(QQuickWindow* window);
    QQuickItem* item() const { return item_; }
    bool marked() const;
    QRectF rect() const { return rect_; }

    // Moves the focus to the next (or previous) control; false when there is none.
    Q_INVOKABLE bool move(bool forward);
    // Gives the focus to the first control of the window when nothing shown holds it (at
    // start, after a page went); false when something holds it or there is no control.
    Q_INVOKABLE bool focus_first();

  signals:
    void window_changed();
    void item_changed();
    void rect_changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void set_item(QQuickItem* item);
    void focus_changed();
    void enter_scope(QQuickItem* scope, bool mark);
    void update_rect();

    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> item_;
    // The last control reached outside popups: Tab goes on from there once the focus has
    // gone (a popup closed, the focused control went away with its page).
    QPointer<QQuickItem> resume_;
    // The control the keyboard was on when the focus went into a popup, and the popup the
    // focus is in now (had_scope_: it was in one, even if it is gone since).
    QPointer<QQuickItem> opener_;
    QPointer<QQuickItem> scope_;
    bool had_scope_ = false;
    QRectF rect_;
    // A Space or Return whose press pressed a control: its release goes nowhere else.
    int eaten_release_ = 0;
    // Whether the last input was a key rather than the pointer.
    bool keyboard_led_ = false;
};

}  // namespace orilo::ui
