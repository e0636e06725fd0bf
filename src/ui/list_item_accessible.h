#pragma once

#include <QAccessible>
#include <QPointer>

class QQuickItem;

namespace orilo::ui {

class TextBlockAccessible;

// One item of a list that a styled text shows (TextBlockAccessible): a node of its own, so a
// reader says it is an item of a list and which, with the item's part of the list's text
// through the text interface. It has no object: the list's text makes and drops it.
class ListItemAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
  public:
    // list: the styled text showing the list; index: the item's place in it.
    ListItemAccessible(QQuickItem* list, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int, int* start_offset, int* end_offset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start_offset, int end_offset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                             int* end_offset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                            int* end_offset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                         int* end_offset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start_offset, int* end_offset) const override;

  private:
    struct Span {
        TextBlockAccessible* list = nullptr;
        int start = 0;
        int end = 0;
    };
    // The list's interface and where the item is in its text; no list once it is gone or the
    // item with it.
    Span span() const;
    // A piece of the list's text (a line, a word) asked for at offset, cut to the item.
    QString within(int offset, int step, QAccessible::TextBoundaryType boundary, int* start_offset,
                   int* end_offset) const;

    QPointer<QQuickItem> list_;
    int index_;
};

}  // namespace orilo::ui
