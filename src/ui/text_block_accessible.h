#pragma once

#include <vector>

#include "ui/item_accessible.h"

class QTextDocument;

namespace orilo::ui {

// The accessible interface of a Text. A styled one (a paragraph, a list, a quote of an answer)
// gives its plain text through the text interface, read line by line as the lines are drawn,
// with each character's place on the screen, so a screen reader can review it and read it
// aloud: Qt's own gives it only its name. A list's items are its children, each with its part
// of the text (list_item_accessible.h). Any other Text is read as Qt reads it.
class TextBlockAccessible : public ItemAccessible {
  public:
    explicit TextBlockAccessible(QQuickItem* text);
    ~TextBlockAccessible() override;
    TextBlockAccessible(const TextBlockAccessible&) = delete;
    TextBlockAccessible& operator=(const TextBlockAccessible&) = delete;

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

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
    using ItemAccessible::text;

  protected:
    void* interface_cast(QAccessible::InterfaceType type) override;

  private:
    // The styled text as laid out at the item's width; null for a plain one.
    QTextDocument* document() const;
    QString plain_text() const;
    QString line(int offset, int step, int* start_offset, int* end_offset) const;
    // The number of items of a list, 0 for any other text.
    int item_count() const;

    // The interfaces of the list's items made so far, by their place.
    mutable std::vector<QAccessible::Id> items_;
};

}  // namespace orilo::ui
