#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <optional>

namespace orilo::ui {

// What an item tells assistive technology beyond Qt's `Accessible`: whether it opens and
// closes something (and is open now), a value shown on a button, and a heading's level.
// Read by the window's accessible interface of every item (item_accessible.h).
class AccessibleExtra : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AccessibleExtra is only available as attached properties.")
    // Named in full: the QML tools look the attached type up by its C++ name.
    QML_ATTACHED(orilo::ui::AccessibleExtra)
    Q_PROPERTY(bool expandable READ expandable WRITE set_expandable NOTIFY changed FINAL)
    Q_PROPERTY(bool expanded READ expanded WRITE set_expanded NOTIFY changed FINAL)
    Q_PROPERTY(QString value READ value WRITE set_value NOTIFY changed FINAL)
    Q_PROPERTY(int level READ level WRITE set_level NOTIFY changed FINAL)
    // A role and checked state that hold over those a control gives itself when assistive
    // technology starts (a check box's or radio button's checked state).
    Q_PROPERTY(int role READ role WRITE set_role NOTIFY changed FINAL)
    Q_PROPERTY(bool checked READ checked WRITE set_checked NOTIFY changed FINAL)
    // Set on an item that shows and hides a whole page: each change of its visibility is sent
    // for everything inside it (reader_signals.h).
    Q_PROPERTY(
        bool sends_visibility READ sends_visibility WRITE set_sends_visibility NOTIFY changed FINAL)
    // Set on a control that stands over words of a text that reads them itself (a link in a
    // paragraph): it tells its place only while it has the focus, so a reader reviewing the
    // screen meets those words once, in the text.
    Q_PROPERTY(bool in_text READ in_text WRITE set_in_text NOTIFY changed FINAL)

  public:
    explicit AccessibleExtra(QObject* item);
    static AccessibleExtra* qmlAttachedProperties(QObject* item);
    // The extra properties of object, if any were set.
    static const AccessibleExtra* of(const QObject* object);

    bool expandable() const { return expandable_; }
    bool expanded() const { return expanded_; }
    const QString& value() const { return value_; }
    int level() const { return level_; }
    int role() const { return role_; }
    bool checked() const { return checked_; }
    bool sends_visibility() const { return visibility_sent_.has_value(); }
    bool in_text() const { return in_text_; }
    void set_expandable(bool expandable);
    void set_expanded(bool expanded);
    void set_value(const QString& value);
    void set_level(int level);
    void set_role(int role);
    void set_checked(bool checked);
    void set_sends_visibility(bool sends);
    void set_in_text(bool in_text);

  signals:
    void changed();

  private:
    bool expandable_ = false;
    bool expanded_ = false;
    QString value_;
    int level_ = 0;
    int role_ = 0;
    bool checked_ = false;
    bool in_text_ = false;
    std::optional<QMetaObject::Connection> visibility_sent_;
};

}  // namespace orilo::ui
