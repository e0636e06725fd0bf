#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace orilo::ui {

// The text on the clipboard (`ClipboardText` in QML), for an input that pastes a long text
// itself instead of letting a text item lay it out whole.
class ClipboardText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit ClipboardText(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString text() const;
};

}  // namespace orilo::ui
