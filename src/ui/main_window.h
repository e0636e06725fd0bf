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
#include "ui/offline_network_factory.h"
#include "ui/po_translator.h"
#include "ui/theme_settings.h"

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace orilo::ui {

// The one object through which the core drives the screens: state properties, list models and
// callbacks, the QML singleton `MainWindow` (see main_window_singleton.h). Constructed alone it is
// the bare interface (tests, QML harnesses); create() also loads the window from ui/Main.qml.
class MainWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(orilo::ui::ThemeSettings* theme READ theme CONSTANT)
    Q_PROPERTY(QString install_command READ install_command CONSTANT)

    Q_PROPERTY(int view READ view WRITE write_view NOTIFY viewChanged)
    Q_PROPERTY(QString version READ version WRITE write_version NOTIFY versionChanged)
    Q_PROPERTY(
        int account_state READ account_state WRITE write_account_state NOTIFY account_stateChanged)
    Q_PROPERTY(QString account_email READ account_email WRITE write_account_email NOTIFY
                   account_emailChanged)
    Q_PROPERTY(QString account_initial READ account_initial WRITE write_account_initial NOTIFY
                   account_initialChanged)
    Q_PROPERTY(
        QString account_plan READ account_plan WRITE write_account_plan NOTIFY account_planChanged)
    Q_PROPERTY(QString account_message READ account_message WRITE write_account_message NOTIFY
                   account_messageChanged)
    Q_PROPERTY(QString account_error READ account_error WRITE write_account_error NOTIFY
                   account_errorChanged)
    Q_PROPERTY(
        QString sign_in_url READ sign_in_url WRITE write_sign_in_url NOTIFY sign_in_urlChanged)
    Q_PROPERTY(QString orilo_binary_setting READ orilo_binary_setting WRITE
                   write_orilo_binary_setting NOTIFY orilo_binary_settingChanged)
    Q_PROPERTY(QString orilo_binary_path READ orilo_binary_path WRITE write_orilo_binary_path NOTIFY
                   orilo_binary_pathChanged)
    Q_PROPERTY(QString orilo_binary_label READ orilo_binary_label WRITE write_orilo_binary_label
                   NOTIFY orilo_binary_labelChanged)
    Q_PROPERTY(bool keep_terminal_command READ keep_terminal_command WRITE
                   write_keep_terminal_command NOTIFY keep_terminal_commandChanged)
    Q_PROPERTY(QString language_code READ language_code WRITE write_language_code NOTIFY
                   language_codeChanged)
    Q_PROPERTY(QString language_name READ language_name WRITE write_language_name NOTIFY
                   language_nameChanged)
    Q_PROPERTY(
        QString selected_id READ selected_id WRITE write_selected_id NOTIFY selected_idChanged)
    Q_PROPERTY(QString selected_title READ selected_title WRITE write_selected_title NOTIFY
                   selected_titleChanged)
    Q_PROPERTY(QString selected_description READ selected_description WRITE
                   write_selected_description NOTIFY selected_descriptionChanged)
    Q_PROPERTY(QString selected_workdir READ selected_workdir WRITE write_selected_workdir NOTIFY
                   selected_workdirChanged)
    Q_PROPERTY(bool selected_has_workdir READ selected_has_workdir WRITE write_selected_has_workdir
                   NOTIFY selected_has_workdirChanged)
    Q_PROPERTY(int selected_column READ selected_column WRITE write_selected_column NOTIFY
                   selected_columnChanged)
    Q_PROPERTY(
        int selected_mode READ selected_mode WRITE write_selected_mode NOTIFY selected_modeChanged)
    Q_PROPERTY(bool selected_running READ selected_running WRITE write_selected_running NOTIFY
                   selected_runningChanged)
    Q_PROPERTY(QString workdir_error READ workdir_error WRITE write_workdir_error NOTIFY
                   workdir_errorChanged)
    Q_PROPERTY(
        bool has_projects READ has_projects WRITE write_has_projects NOTIFY has_projectsChanged)
    Q_PROPERTY(double board_content_height READ board_content_height WRITE
                   write_board_content_height NOTIFY board_content_heightChanged)
    Q_PROPERTY(bool board_all_projects READ board_all_projects WRITE write_board_all_projects NOTIFY
                   board_all_projectsChanged)
    Q_PROPERTY(QString board_filter_id READ board_filter_id WRITE write_board_filter_id NOTIFY
                   board_filter_idChanged)
    Q_PROPERTY(QString board_filter_name READ board_filter_name WRITE write_board_filter_name NOTIFY
                   board_filter_nameChanged)
    Q_PROPERTY(bool usage_available READ usage_available WRITE write_usage_available NOTIFY
                   usage_availableChanged)
    Q_PROPERTY(bool usage_has_tokens READ usage_has_tokens WRITE write_usage_has_tokens NOTIFY
                   usage_has_tokensChanged)
    Q_PROPERTY(bool usage_refreshing READ usage_refreshing WRITE write_usage_refreshing NOTIFY
                   usage_refreshingChanged)
    Q_PROPERTY(
        bool usage_paused READ usage_paused WRITE write_usage_paused NOTIFY usage_pausedChanged)
    Q_PROPERTY(int usage_month_percent READ usage_month_percent WRITE write_usage_month_percent
                   NOTIFY usage_month_percentChanged)
    Q_PROPERTY(QString usage_message READ usage_message WRITE write_usage_message NOTIFY
                   usage_messageChanged)
    Q_PROPERTY(QString usage_peak_message READ usage_peak_message WRITE write_usage_peak_message
                   NOTIFY usage_peak_messageChanged)
    Q_PROPERTY(QString usage_input_tokens READ usage_input_tokens WRITE write_usage_input_tokens
                   NOTIFY usage_input_tokensChanged)
    Q_PROPERTY(QString usage_cached_tokens READ usage_cached_tokens WRITE write_usage_cached_tokens
                   NOTIFY usage_cached_tokensChanged)
    Q_PROPERTY(QString usage_output_tokens READ usage_output_tokens WRITE write_usage_output_tokens
                   NOTIFY usage_output_tokensChanged)
    Q_PROPERTY(QString usage_total_tokens READ usage_total_tokens WRITE write_usage_total_tokens
                   NOTIFY usage_total_tokensChanged)
    Q_PROPERTY(QString usage_updated_text READ usage_updated_text WRITE write_usage_updated_text
                   NOTIFY usage_updated_textChanged)
    Q_PROPERTY(bool path_hint_visible READ path_hint_visible WRITE write_path_hint_visible NOTIFY
                   path_hint_visibleChanged)
    Q_PROPERTY(QString path_hint_title READ path_hint_title WRITE write_path_hint_title NOTIFY
                   path_hint_titleChanged)
    Q_PROPERTY(QString path_hint_text READ path_hint_text WRITE write_path_hint_text NOTIFY
                   path_hint_textChanged)
    Q_PROPERTY(QString path_hint_command READ path_hint_command WRITE write_path_hint_command NOTIFY
                   path_hint_commandChanged)

    Q_PROPERTY(QAbstractItemModel* items READ items WRITE write_items NOTIFY itemsChanged)
    Q_PROPERTY(QAbstractItemModel* cards READ cards WRITE write_cards NOTIFY cardsChanged)
    Q_PROPERTY(QAbstractItemModel* conversations READ conversations WRITE write_conversations NOTIFY
                   conversationsChanged)
    Q_PROPERTY(QAbstractItemModel* usage_rows READ usage_rows WRITE write_usage_rows NOTIFY
                   usage_rowsChanged)
    Q_PROPERTY(QAbstractItemModel* lanes READ lanes WRITE write_lanes NOTIFY lanesChanged)
    Q_PROPERTY(QAbstractItemModel* column_heights READ column_heights WRITE write_column_heights
                   NOTIFY column_heightsChanged)
    Q_PROPERTY(QAbstractItemModel* project_filter READ project_filter WRITE write_project_filter
                   NOTIFY project_filterChanged)
    Q_PROPERTY(QAbstractItemModel* recent_folders READ recent_folders WRITE write_recent_folders
                   NOTIFY recent_foldersChanged)
    Q_PROPERTY(QAbstractItemModel* running_commands READ running_commands WRITE
                   write_running_commands NOTIFY running_commandsChanged)
    Q_PROPERTY(
        QAbstractItemModel* languages READ languages WRITE write_languages NOTIFY languagesChanged)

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

    // Whether what the sign-in layer covers has loaded: the window draws its first frame
    // without waiting for it, and the layer stays until it is there.
    bool content_ready() const;

    // Asked on every close request; without a handler the window hides, which ends the loop.
    void set_close_handler(std::function<CloseAnswer()> handler);

    // Selects the screens' language ("es", or "en" and "" for English) and retranslates them;
    // only after create() succeeded.
    Status<std::string> select_translation(std::string_view code);

    // Makes this object the `MainWindow` singleton of engine (before any QML loads in it).
    void attach_to(QQmlEngine& engine);

    MainWindowCallbacks& callbacks() { return callbacks_; }
    ThemeSettings* theme() { return &theme_; }

    // The shell command that installs the terminal client (build setting ORILO_INSTALL_COMMAND).
    QString install_command() const;

    // State properties. A list model without a parent is adopted; a replaced model that this
    // object owned is deleted later.
    int view() const { return view_; }
    void write_view(int value) { assign(view_, value, &MainWindow::viewChanged); }
    QString version() const { return version_; }
    void write_version(const QString& value) {
        assign(version_, value, &MainWindow::versionChanged);
    }
    int account_state() const { return account_state_; }
    void write_account_state(int value) {
        assign(account_state_, value, &MainWindow::account_stateChanged);
    }
    QString account_email() const { return account_email_; }
    void write_account_email(const QString& value) {
        assign(account_email_, value, &MainWindow::account_emailChanged);
    }
    QString account_initial() const { return account_initial_; }
    void write_account_initial(const QString& value) {
        assign(account_initial_, value, &MainWindow::account_initialChanged);
    }
    QString account_plan() const { return account_plan_; }
    void write_account_plan(const QString& value) {
        assign(account_plan_, value, &MainWindow::account_planChanged);
    }
    QString account_message() const { return account_message_; }
    void write_account_message(const QString& value) {
        assign(account_message_, value, &MainWindow::account_messageChanged);
    }
    QString account_error() const { return account_error_; }
    void write_account_error(const QString& value) {
        assign(account_error_, value, &MainWindow::account_errorChanged);
    }
    QString sign_in_url() const { return sign_in_url_; }
    void write_sign_in_url(const QString& value) {
        assign(sign_in_url_, value, &MainWindow::sign_in_urlChanged);
    }
    QString orilo_binary_setting() const { return orilo_binary_setting_; }
    void write_orilo_binary_setting(const QString& value) {
        assign(orilo_binary_setting_, value, &MainWindow::orilo_binary_settingChanged);
    }
    QString orilo_binary_path() const { return orilo_binary_path_; }
    void write_orilo_binary_path(const QString& value) {
        assign(orilo_binary_path_, value, &MainWindow::orilo_binary_pathChanged);
    }
    QString orilo_binary_label() const { return orilo_binary_label_; }
    void write_orilo_binary_label(const QString& value) {
        assign(orilo_binary_label_, value, &MainWindow::orilo_binary_labelChanged);
    }
    bool keep_terminal_command() const { return keep_terminal_command_; }
    void write_keep_terminal_command(bool value) {
        assign(keep_terminal_command_, value, &MainWindow::keep_terminal_commandChanged);
    }
    QString language_code() const { return language_code_; }
    void write_language_code(const QString& value) {
        assign(language_code_, value, &MainWindow::language_codeChanged);
    }
    QString language_name() const { return language_name_; }
    void write_language_name(const QString& value) {
        assign(language_name_, value, &MainWindow::language_nameChanged);
    }
    QString selected_id() const { return selected_id_; }
    void write_selected_id(const QString& value) {
        assign(selected_id_, value, &MainWindow::selected_idChanged);
    }
    QString selected_title() const { return selected_title_; }
    void write_selected_title(const QString& value) {
        assign(selected_title_, value, &MainWindow::selected_titleChanged);
    }
    QString selected_description() const { return selected_description_; }
    void write_selected_description(const QString& value) {
        assign(selected_description_, value, &MainWindow::selected_descriptionChanged);
    }
    QString selected_workdir() const { return selected_workdir_; }
    void write_selected_workdir(const QString& value) {
        assign(selected_workdir_, value, &MainWindow::selected_workdirChanged);
    }
    bool selected_has_workdir() const { return selected_has_workdir_; }
    void write_selected_has_workdir(bool value) {
        assign(selected_has_workdir_, value, &MainWindow::selected_has_workdirChanged);
    }
    int selected_column() const { return selected_column_; }
    void write_selected_column(int value) {
        assign(selected_column_, value, &MainWindow::selected_columnChanged);
    }
    int selected_mode() const { return selected_mode_; }
    void write_selected_mode(int value) {
        assign(selected_mode_, value, &MainWindow::selected_modeChanged);
    }
    bool selected_running() const { return selected_running_; }
    void write_selected_running(bool value) {
        assign(selected_running_, value, &MainWindow::selected_runningChanged);
    }
    QString workdir_error() const { return workdir_error_; }
    void write_workdir_error(const QString& value) {
        assign(workdir_error_, value, &MainWindow::workdir_errorChanged);
    }
    bool has_projects() const { return has_projects_; }
    void write_has_projects(bool value) {
        assign(has_projects_, value, &MainWindow::has_projectsChanged);
    }
    double board_content_height() const { return board_content_height_; }
    void write_board_content_height(double value) {
        assign(board_content_height_, value, &MainWindow::board_content_heightChanged);
    }
    bool board_all_projects() const { return board_all_projects_; }
    void write_board_all_projects(bool value) {
        assign(board_all_projects_, value, &MainWindow::board_all_projectsChanged);
    }
    QString board_filter_id() const { return board_filter_id_; }
    void write_board_filter_id(const QString& value) {
        assign(board_filter_id_, value, &MainWindow::board_filter_idChanged);
    }
    QString board_filter_name() const { return board_filter_name_; }
    void write_board_filter_name(const QString& value) {
        assign(board_filter_name_, value, &MainWindow::board_filter_nameChanged);
    }
    bool usage_available() const { return usage_available_; }
    void write_usage_available(bool value) {
        assign(usage_available_, value, &MainWindow::usage_availableChanged);
    }
    bool usage_has_tokens() const { return usage_has_tokens_; }
    void write_usage_has_tokens(bool value) {
        assign(usage_has_tokens_, value, &MainWindow::usage_has_tokensChanged);
    }
    bool usage_refreshing() const { return usage_refreshing_; }
    void write_usage_refreshing(bool value) {
        assign(usage_refreshing_, value, &MainWindow::usage_refreshingChanged);
    }
    bool usage_paused() const { return usage_paused_; }
    void write_usage_paused(bool value) {
        assign(usage_paused_, value, &MainWindow::usage_pausedChanged);
    }
    int usage_month_percent() const { return usage_month_percent_; }
    void write_usage_month_percent(int value) {
        assign(usage_month_percent_, value, &MainWindow::usage_month_percentChanged);
    }
    QString usage_message() const { return usage_message_; }
    void write_usage_message(const QString& value) {
        assign(usage_message_, value, &MainWindow::usage_messageChanged);
    }
    QString usage_peak_message() const { return usage_peak_message_; }
    void write_usage_peak_message(const QString& value) {
        assign(usage_peak_message_, value, &MainWindow::usage_peak_messageChanged);
    }
    QString usage_input_tokens() const { return usage_input_tokens_; }
    void write_usage_input_tokens(const QString& value) {
        assign(usage_input_tokens_, value, &MainWindow::usage_input_tokensChanged);
    }
    QString usage_cached_tokens() const { return usage_cached_tokens_; }
    void write_usage_cached_tokens(const QString& value) {
        assign(usage_cached_tokens_, value, &MainWindow::usage_cached_tokensChanged);
    }
    QString usage_output_tokens() const { return usage_output_tokens_; }
    void write_usage_output_tokens(const QString& value) {
        assign(usage_output_tokens_, value, &MainWindow::usage_output_tokensChanged);
    }
    QString usage_total_tokens() const { return usage_total_tokens_; }
    void write_usage_total_tokens(const QString& value) {
        assign(usage_total_tokens_, value, &MainWindow::usage_total_tokensChanged);
    }
    QString usage_updated_text() const { return usage_updated_text_; }
    void write_usage_updated_text(const QString& value) {
        assign(usage_updated_text_, value, &MainWindow::usage_updated_textChanged);
    }
    bool path_hint_visible() const { return path_hint_visible_; }
    void write_path_hint_visible(bool value) {
        assign(path_hint_visible_, value, &MainWindow::path_hint_visibleChanged);
    }
    QString path_hint_title() const { return path_hint_title_; }
    void write_path_hint_title(const QString& value) {
        assign(path_hint_title_, value, &MainWindow::path_hint_titleChanged);
    }
    QString path_hint_text() const { return path_hint_text_; }
    void write_path_hint_text(const QString& value) {
        assign(path_hint_text_, value, &MainWindow::path_hint_textChanged);
    }
    QString path_hint_command() const { return path_hint_command_; }
    void write_path_hint_command(const QString& value) {
        assign(path_hint_command_, value, &MainWindow::path_hint_commandChanged);
    }

    QAbstractItemModel* items() const { return items_; }
    void write_items(QAbstractItemModel* model) { adopt(items_, model, &MainWindow::itemsChanged); }
    QAbstractItemModel* cards() const { return cards_; }
    void write_cards(QAbstractItemModel* model) { adopt(cards_, model, &MainWindow::cardsChanged); }
    QAbstractItemModel* conversations() const { return conversations_; }
    void write_conversations(QAbstractItemModel* model) {
        adopt(conversations_, model, &MainWindow::conversationsChanged);
    }
    QAbstractItemModel* usage_rows() const { return usage_rows_; }
    void write_usage_rows(QAbstractItemModel* model) {
        adopt(usage_rows_, model, &MainWindow::usage_rowsChanged);
    }
    QAbstractItemModel* lanes() const { return lanes_; }
    void write_lanes(QAbstractItemModel* model) { adopt(lanes_, model, &MainWindow::lanesChanged); }
    QAbstractItemModel* column_heights() const { return column_heights_; }
    void write_column_heights(QAbstractItemModel* model) {
        adopt(column_heights_, model, &MainWindow::column_heightsChanged);
    }
    QAbstractItemModel* project_filter() const { return project_filter_; }
    void write_project_filter(QAbstractItemModel* model) {
        adopt(project_filter_, model, &MainWindow::project_filterChanged);
    }
    QAbstractItemModel* recent_folders() const { return recent_folders_; }
    void write_recent_folders(QAbstractItemModel* model) {
        adopt(recent_folders_, model, &MainWindow::recent_foldersChanged);
    }
    QAbstractItemModel* running_commands() const { return running_commands_; }
    void write_running_commands(QAbstractItemModel* model) {
        adopt(running_commands_, model, &MainWindow::running_commandsChanged);
    }
    QAbstractItemModel* languages() const { return languages_; }
    void write_languages(QAbstractItemModel* model) {
        adopt(languages_, model, &MainWindow::languagesChanged);
    }

    // Functions of the core; they reach the screens through the signals of the same purpose.
    Q_INVOKABLE void invoke_scroll_to_bottom() { emit scroll_to_bottom_requested(); }
    Q_INVOKABLE void invoke_focus_composer() { emit focus_composer_requested(); }
    Q_INVOKABLE void invoke_set_composer_text(const QString& text) {
        emit set_composer_text_requested(text);
    }

    // The callbacks as the screens raise them.
    Q_INVOKABLE void send_message(const QString& text) { callbacks_.send_message(text); }
    Q_INVOKABLE void stop() { callbacks_.stop(); }
    Q_INVOKABLE void set_mode(int mode) { callbacks_.set_mode(mode); }
    Q_INVOKABLE void save_details(const QString& conversation_id, const QString& title,
                                  const QString& description) {
        callbacks_.save_details(conversation_id, title, description);
    }
    Q_INVOKABLE void answer_permission(const QString& request_id, int choice) {
        callbacks_.answer_permission(request_id, choice);
    }
    Q_INVOKABLE void kill_job(const QString& job_id) { callbacks_.kill_job(job_id); }
    Q_INVOKABLE void copy_text(const QString& text) { callbacks_.copy_text(text); }
    Q_INVOKABLE void open_link(const QString& url) { callbacks_.open_link(url); }
    Q_INVOKABLE void select_conversation(const QString& id) { callbacks_.select_conversation(id); }
    Q_INVOKABLE void new_conversation(const QString& project_id) {
        callbacks_.new_conversation(project_id);
    }
    Q_INVOKABLE void create_project(const QString& name) { callbacks_.create_project(name); }
    Q_INVOKABLE void toggle_project(const QString& project_id) {
        callbacks_.toggle_project(project_id);
    }
    Q_INVOKABLE void toggle_archived() { callbacks_.toggle_archived(); }
    Q_INVOKABLE void restore_conversation(const QString& id) {
        callbacks_.restore_conversation(id);
    }
    Q_INVOKABLE void archive_conversation(const QString& id) {
        callbacks_.archive_conversation(id);
    }
    Q_INVOKABLE void delete_conversation(const QString& id) { callbacks_.delete_conversation(id); }
    Q_INVOKABLE void rename_conversation(const QString& id, const QString& title) {
        callbacks_.rename_conversation(id, title);
    }
    Q_INVOKABLE void rename_project(const QString& project_id, const QString& name) {
        callbacks_.rename_project(project_id, name);
    }
    Q_INVOKABLE void delete_project(const QString& project_id, bool delete_conversations) {
        callbacks_.delete_project(project_id, delete_conversations);
    }
    Q_INVOKABLE void set_view(int view) { callbacks_.set_view(view); }
    Q_INVOKABLE void usage_opened() { callbacks_.usage_opened(); }
    Q_INVOKABLE void refresh_usage() { callbacks_.refresh_usage(); }
    Q_INVOKABLE void open_usage_page() { callbacks_.open_usage_page(); }
    Q_INVOKABLE void choose_folder() { callbacks_.choose_folder(); }
    Q_INVOKABLE void set_workdir(const QString& path) { callbacks_.set_workdir(path); }
    Q_INVOKABLE void refresh_board() { callbacks_.refresh_board(); }
    Q_INVOKABLE void set_kanban_project(const QString& project_id) {
        callbacks_.set_kanban_project(project_id);
    }
    Q_INVOKABLE void move_card(const QString& id, int column) { callbacks_.move_card(id, column); }
    Q_INVOKABLE void open_card(const QString& id) { callbacks_.open_card(id); }
    Q_INVOKABLE void edit_card(const QString& id) { callbacks_.edit_card(id); }
    Q_INVOKABLE void start_new_card(const QString& project_id) {
        callbacks_.start_new_card(project_id);
    }
    Q_INVOKABLE void save_card(const QString& key, const QString& title,
                               const QString& description) {
        callbacks_.save_card(key, title, description);
    }
    Q_INVOKABLE void archive_card(const QString& id) { callbacks_.archive_card(id); }
    Q_INVOKABLE void delete_card(const QString& id) { callbacks_.delete_card(id); }
    Q_INVOKABLE void sign_in() { callbacks_.sign_in(); }
    Q_INVOKABLE void cancel_sign_in() { callbacks_.cancel_sign_in(); }
    Q_INVOKABLE void retry_checks() { callbacks_.retry_checks(); }
    Q_INVOKABLE void sign_out() { callbacks_.sign_out(); }
    Q_INVOKABLE void open_site() { callbacks_.open_site(); }
    Q_INVOKABLE void set_dark(bool dark) { callbacks_.set_dark(dark); }
    Q_INVOKABLE void set_reduced_motion(bool reduce) { callbacks_.set_reduced_motion(reduce); }
    Q_INVOKABLE void set_language(const QString& code) { callbacks_.set_language(code); }
    Q_INVOKABLE void set_orilo_binary(const QString& path) { callbacks_.set_orilo_binary(path); }
    Q_INVOKABLE void set_keep_terminal_command(bool keep) {
        callbacks_.set_keep_terminal_command(keep);
    }
    Q_INVOKABLE void dismiss_path_hint() { callbacks_.dismiss_path_hint(); }

  signals:
    void viewChanged();
    void versionChanged();
    void account_stateChanged();
    void account_emailChanged();
    void account_initialChanged();
    void account_planChanged();
    void account_messageChanged();
    void account_errorChanged();
    void sign_in_urlChanged();
    void orilo_binary_settingChanged();
    void orilo_binary_pathChanged();
    void orilo_binary_labelChanged();
    void keep_terminal_commandChanged();
    void language_codeChanged();
    void language_nameChanged();
    void selected_idChanged();
    void selected_titleChanged();
    void selected_descriptionChanged();
    void selected_workdirChanged();
    void selected_has_workdirChanged();
    void selected_columnChanged();
    void selected_modeChanged();
    void selected_runningChanged();
    void workdir_errorChanged();
    void has_projectsChanged();
    void board_content_heightChanged();
    void board_all_projectsChanged();
    void board_filter_idChanged();
    void board_filter_nameChanged();
    void usage_availableChanged();
    void usage_has_tokensChanged();
    void usage_refreshingChanged();
    void usage_pausedChanged();
    void usage_month_percentChanged();
    void usage_messageChanged();
    void usage_peak_messageChanged();
    void usage_input_tokensChanged();
    void usage_cached_tokensChanged();
    void usage_output_tokensChanged();
    void usage_total_tokensChanged();
    void usage_updated_textChanged();
    void path_hint_visibleChanged();
    void path_hint_titleChanged();
    void path_hint_textChanged();
    void path_hint_commandChanged();
    void itemsChanged();
    void cardsChanged();
    void conversationsChanged();
    void usage_rowsChanged();
    void lanesChanged();
    void column_heightsChanged();
    void project_filterChanged();
    void recent_foldersChanged();
    void running_commandsChanged();
    void languagesChanged();

    void scroll_to_bottom_requested();
    void focus_composer_requested();
    void set_composer_text_requested(const QString& text);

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
    OfflineNetworkFactory network_factory_;
    std::function<CloseAnswer()> close_handler_;
    std::unique_ptr<PoTranslator> translator_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;

    int view_ = 0;
    QString version_;  // the build's version until the core writes one
    int account_state_ = 0;
    QString account_email_;
    QString account_initial_;
    QString account_plan_;
    QString account_message_;
    QString account_error_;
    QString sign_in_url_;
    QString orilo_binary_setting_;
    QString orilo_binary_path_;
    QString orilo_binary_label_;
    bool keep_terminal_command_ = true;
    QString language_code_;
    QString language_name_;
    QString selected_id_;
    QString selected_title_;
    QString selected_description_;
    QString selected_workdir_;
    bool selected_has_workdir_ = false;
    int selected_column_ = 0;
    int selected_mode_ = 0;
    bool selected_running_ = false;
    QString workdir_error_;
    bool has_projects_ = false;
    double board_content_height_ = 0;
    bool board_all_projects_ = false;
    QString board_filter_id_;
    QString board_filter_name_;
    bool usage_available_ = false;
    bool usage_has_tokens_ = false;
    bool usage_refreshing_ = false;
    bool usage_paused_ = false;
    int usage_month_percent_ = 0;
    QString usage_message_;
    QString usage_peak_message_;
    QString usage_input_tokens_;
    QString usage_cached_tokens_;
    QString usage_output_tokens_;
    QString usage_total_tokens_;
    QString usage_updated_text_;
    bool path_hint_visible_ = false;
    QString path_hint_title_;
    QString path_hint_text_;
    QString path_hint_command_;
    QAbstractItemModel* items_ = nullptr;
    QAbstractItemModel* cards_ = nullptr;
    QAbstractItemModel* conversations_ = nullptr;
    QAbstractItemModel* usage_rows_ = nullptr;
    QAbstractItemModel* lanes_ = nullptr;
    QAbstractItemModel* column_heights_ = nullptr;
    QAbstractItemModel* project_filter_ = nullptr;
    QAbstractItemModel* recent_folders_ = nullptr;
    QAbstractItemModel* running_commands_ = nullptr;
    QAbstractItemModel* languages_ = nullptr;
};

}  // namespace orilo::ui
