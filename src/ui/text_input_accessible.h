#pragma once

#include <QAccessibleObject>
#include <QPointer>

class QQuickItem;

namespace orilo::ui {

// The accessible interface of every TextInput and TextEdit (and the controls built on them).
// Qt's own sets a new value without the edit notification and cannot select; this one types a
// new value in, as a user would (edit handlers run, length limits hold, undo works), refuses
// it while the input is read-only, and sets the selection. Offsets count UTF-16 code units, as
// everywhere in Qt's accessibility; one that falls inside a surrogate pair moves past it.
class TextInputAccessible : public QAccessibleObject,
                            public QAccessibleTextInterface,
                            public QAccessibleActionInterface {
  public:
    // input: a QQuickTextInput or QQuickTextEdit; attached: its `Accessible` attached object.
    TextInputAccessible(QQuickItem* input, QObject* attached);

    QWindow* window() const override;
    QRect rect() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selection_index, int* start_offset, int* end_offset) const override;
    int selectionCount() const override;
    void addSelection(int start_offset, int end_offset) override;
    void removeSelection(int selection_index) override;
    void setSelection(int selection_index, int start_offset, int end_offset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start_offset, int end_offset) const override;
    // Lines of a text edit are read as they are drawn (shown_lines.h).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                             int* end_offset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                            int* end_offset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                         int* end_offset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start_index, int end_index) override;
    QString attributes(int offset, int* start_offset, int* end_offset) const override;

    QStringList actionNames() const override;
    void doAction(const QString& action_name) override;
    QStringList keyBindingsForAction(const QString& action_name) const override;

  private:
    QQuickItem* input() const;
    bool read_only() const;
    bool masked() const;
    QString shown_text() const;
    // offset clamped to the text and moved off the middle of a surrogate pair
    int boundary(int offset) const;
    QList<QQuickItem*> accessible_children() const;
    // The text edit's shown line around offset (step as in line_around); false for an input.
    bool shown_line(int offset, int step, QString* line, int* start_offset, int* end_offset) const;

    QPointer<QObject> attached_;
    bool is_text_edit_;
};

// Installs the factory that gives text inputs the interface above. Idempotent.
void install_text_input_accessibility();

}  // namespace orilo::ui
