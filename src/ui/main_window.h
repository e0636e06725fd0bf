#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/result.h"
#include "ui/main_window_callbacks.h"
#include "ui/main_window_state.h"
#include "ui/offline_network_factory.h"
#include "ui/po_translator.h"
#include "ui/quit_question.h"
#include "ui/theme_settings.h"

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace orilo::ui {

// The members made from the lists of main_window_state.h and main_window_callbacks.h.
#define ORILO_STATE_PROPERTY(type, name, initial) \
    Q_PROPERTY(type name READ name NOTIFY name##Changed)
#define ORILO_MODEL_PROPERTY(name) \
    Q_PROPERTY(QAbstractItemModel* name READ name NOTIFY name##Changed)
#define ORILO_STATE_ACCESS(type, name, initial)             \
    type name() const {                                     \
        return name##_;                                     \
    }                                                       \
    void write_##name(const type& value) {                  \
        assign(name##_, value, &MainWindow::name##Changed); \
    }
#define ORILO_MODEL_ACCESS(name)                           \
    QAbstractItemModel* name() const {                     \
        return name##_;                                    \
    }                                                      \
    void write_##name(QAbstractItemModel* model) {         \
        adopt(name##_, model, &MainWindow::name##Changed); \
    }
#define ORILO_INVOKABLE_CALLBACK(name, parameters, arguments) \
    Q_INVOKABLE void name parameters {                        \
        callbacks_.name arguments;                            \
    }
#define ORILO_STATE_SIGNAL(type, name, initial) void name##Changed();
#define ORILO_MODEL_SIGNAL(name) void name##Changed();
#define ORILO_STATE_FIELD(type, name, initial) type name##_ initial;
#define ORILO_MODEL_FIELD(name) QAbstractItemModel* name##_ = nullptr;

// The one object through which the core drives the screens: state properties, list models and
// callbacks, the QML singleton `MainWindow` (see main_window_singleton.h). Constructed alone it is
// the bare interface (tests, QML harnesses); create() also loads the window from ui/Main.qml.
class MainWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(orilo::ui::ThemeSettings* theme READ theme CONSTANT)
    Q_PROPERTY(QString install_command READ install_command CONSTANT)
    Q_PROPERTY(orilo::ui::QuitQuestion* quit_question READ quit_question CONSTANT)

    // The one state property the screens write as well.
    Q_PROPERTY(int view READ view WRITE write_view NOTIFY viewChanged)
    ORILO_MAIN_WINDOW_STATE(ORILO_STATE_PROPERTY)
    ORILO_MAIN_WINDOW_MODELS(ORILO_MODEL_PROPERTY)

  public:
    enum class CloseAnswer { hide, keep_shown };

    explicit MainWindow(QObject* parent = nullptr);
    ~MainWindow() override;

    // Registers the fonts, then creates the interface and the window of ui/Main.qml on a QML
    // engine. Needs a QGuiApplication.
    static Result<std::unique_ptr<MainWindow>, QString> create();

    // Shows the window and runs the event loop until it ends; the window is hidden afterwards.
    Status<QString> run();

    // The toolkit window; only after create() succeeded.
    QQuickWindow* window() const;
    // Whether create() made the toolkit window (a bare interface for tests has none).
    bool has_window() const { return window_ != nullptr; }

    // Runs job once the window has drawn its next frame, or after a short while when it draws
    // none (hidden, say); at once without a toolkit window. Dropped with the window.
    void after_next_frame(std::function<void()> job);

    // Whether what the sign-in layer covers has loaded: the window draws its first frame
    // without waiting for it, and the layer stays until it is there.
    bool content_ready() const;

    // Asked on every close request; without a handler the window hides, which ends the loop.
    void set_close_handler(std::function<CloseAnswer()> handler);

    // Selects the screens' language ("es", or "en" and "" for English) and retranslates them
    // when it changes; only after create() succeeded.
    Status<std::string> select_translation(std::string_view code);

    // Makes this object the `MainWindow` singleton of engine (before any QML loads in it).
    void attach_to(QQmlEngine& engine);

    MainWindowCallbacks& callbacks() { return callbacks_; }
    ThemeSettings* theme() { return &theme_; }
    QuitQuestion* quit_question() { return &quit_question_; }

    // The shell command that installs the terminal client (build setting ORILO_INSTALL_COMMAND).
    QString install_command() const;

    // State properties. A list model without a parent is adopted; a replaced model that this
    // object owned is deleted later.
    int view() const { return view_; }
    void write_view(int value) { assign(view_, value, &MainWindow::viewChanged); }
    ORILO_MAIN_WINDOW_STATE(ORILO_STATE_ACCESS)
    ORILO_MAIN_WINDOW_MODELS(ORILO_MODEL_ACCESS)

    // Functions of the core; they reach the screens through the signals of the same purpose.
    Q_INVOKABLE void invoke_scroll_to_bottom() { emit scroll_to_bottom_requested(); }
    Q_INVOKABLE void invoke_focus_composer() { emit focus_composer_requested(); }
    Q_INVOKABLE void invoke_set_composer_text(const QString& text) {
        emit set_composer_text_requested(text);
    }
    // A conversation that is not shown waits for an answer, or its turn ended: ending is the
    // stop or failure text, empty when it finished.
    Q_INVOKABLE void invoke_announce_request(const QString& conversation, const QString& tool,
                                             const QString& target) {
        emit request_announced(conversation, tool, target);
    }
    Q_INVOKABLE void invoke_announce_turn_end(const QString& conversation, const QString& ending) {
        emit turn_end_announced(conversation, ending);
    }

    // The callbacks as the screens raise them.
    ORILO_MAIN_WINDOW_CALLBACKS(ORILO_INVOKABLE_CALLBACK)

  signals:
    void viewChanged();
    ORILO_MAIN_WINDOW_STATE(ORILO_STATE_SIGNAL)
    ORILO_MAIN_WINDOW_MODELS(ORILO_MODEL_SIGNAL)

    void scroll_to_bottom_requested();
    void focus_composer_requested();
    void set_composer_text_requested(const QString& text);
    void request_announced(const QString& conversation, const QString& tool, const QString& target);
    void turn_end_announced(const QString& conversation, const QString& ending);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    template <typename T, typename Signal>
    void assign(T& field, const T& value, Signal changed) {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }
    template <typename Signal>
    void adopt(QAbstractItemModel*& field, QAbstractItemModel* model, Signal changed) {
        if (field == model)
            return;
        if (model && !model->parent())
            model->setParent(this);
        if (field && field->parent() == this)
            field->deleteLater();
        field = model;
        emit(this->*changed)();
    }

    MainWindowCallbacks callbacks_;
    ThemeSettings theme_;
    QuitQuestion quit_question_;
    OfflineNetworkFactory network_factory_;
    std::function<CloseAnswer()> close_handler_;
    std::unique_ptr<PoTranslator> translator_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;

    int view_ = 0;
    ORILO_MAIN_WINDOW_STATE(ORILO_STATE_FIELD)
    ORILO_MAIN_WINDOW_MODELS(ORILO_MODEL_FIELD)
};

#undef ORILO_STATE_PROPERTY
#undef ORILO_MODEL_PROPERTY
#undef ORILO_STATE_ACCESS
#undef ORILO_MODEL_ACCESS
#undef ORILO_INVOKABLE_CALLBACK
#undef ORILO_STATE_SIGNAL
#undef ORILO_MODEL_SIGNAL
#undef ORILO_STATE_FIELD
#undef ORILO_MODEL_FIELD

}  // namespace orilo::ui
