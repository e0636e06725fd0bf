#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace orilo::ui {

// The question asked when the window is closed while some changes still cannot be saved:
// what is not saved and why, answered by quitting anyway or keeping the window open.
class QuitQuestion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("asked by the core, read as MainWindow.quit_question")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QStringList unsaved READ unsaved NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)

  public:
    using QObject::QObject;

    bool open() const { return open_; }
    QStringList unsaved() const { return unsaved_; }
    QString reason() const { return reason_; }

    // `answered` gets true for quit anyway, false for keep open; asked again while open, the
    // texts are brought up to date.
    void ask(QStringList unsaved, QString reason, std::function<void(bool quit)> answered);

    Q_INVOKABLE void quit_anyway() { answer(true); }
    Q_INVOKABLE void keep_open() { answer(false); }

  signals:
    void changed();

  private:
    void answer(bool quit);

    bool open_ = false;
    QStringList unsaved_;
    QString reason_;
    std::function<void(bool)> answered_;
};

}  // namespace orilo::ui
