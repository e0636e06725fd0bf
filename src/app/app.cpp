#include "app/app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>

#include "app/window_geometry.h"
#include "client/web.h"
#include "i18n/language_menu.h"
#include "i18n/tr.h"
#include "store/data_dir.h"
#include "store/state_file.h"
#include "store/transcript_file.h"

namespace orilo::app {

App::App(Private, ui::MainWindow& window, WorkerRuntime& runtime, Store store)
    : runtime_(runtime),
      window_(&window),
      window_thread_(std::this_thread::get_id()),
      items_(item_roles()),
      cards_(card_roles()),
      conversations_(conversation_roles()),
      usage_rows_(usage_roles()),
      lanes_(lane_roles()),
      store_(std::move(store)) {}

App::~App() = default;

std::shared_ptr<App>& App::slot() {
    thread_local std::shared_ptr<App> app;
    return app;
}

std::shared_ptr<App> App::create(ui::MainWindow& window, WorkerRuntime& runtime, Store store) {
    auto app = std::make_shared<App>(Private{}, window, runtime, std::move(store));
    slot() = app;
    // The start-up checks below may answer before the event loop starts: Qt keeps those
    // posts queued until it does, so they must not be dropped.
    app->poster_.set_loop_running(true);

    std::weak_ptr<App> weak = app;
    app->usage_timer_.setInterval(1000);
    QObject::connect(&app->usage_timer_, &QTimer::timeout, [weak] {
        if (auto strong = weak.lock())
            strong->update_usage_age();
    });
    app->usage_timer_.start();

    window.write_items(app->items_.model());
    window.write_cards(app->cards_.model());
    window.write_conversations(app->conversations_.model());
    window.write_usage_rows(app->usage_rows_.model());
    window.write_lanes(app->lanes_.model());

    const Settings& settings = app->store_.data.settings;
    window.theme()->write_dark(settings.dark);
    window.theme()->write_reduced_motion(settings.reduced_motion);
    window.write_view(settings.view == View::Kanban ? ui::View::Kanban : ui::View::Classic);
    window.write_orilo_binary_setting(qstr(settings.orilo_binary.value_or(std::string())));
    window.write_version(QStringLiteral(ORILO_VERSION));
    window.write_keep_terminal_command(settings.keep_terminal_orilo);

    app->apply_language();
    app->install_callbacks();

    app->refresh_sidebar();
    app->refresh_pane(true);
    app->refresh_board();
    app->run_checks();
    app->start_terminal_link();
    return app;
}

ui::MainWindow& App::window() const {
    if (!window_ || std::this_thread::get_id() != window_thread_) {
        std::fprintf(stderr, "orilo-desktop: the window lives as long as the app\n");
        std::abort();
    }
    return *window_;
}

view::RowMarks App::marks() const {
    return {fresh_ids_, leaving_ids_, running_ids_, just_moved_ids_};
}

void App::save_state() {
    const auto path = store_.dir / "state.json";
    if (auto written = write_state(path, store_.data); !written)
        std::fprintf(stderr, "orilo-desktop: could not save the state: %s\n",
                     written.error().message.c_str());
}

void App::save_transcript(std::string_view id) {
    auto open = transcripts_.find(id);
    if (open == transcripts_.end())
        return;
    const std::optional<std::filesystem::path> path = store_.transcript_path(id);
    if (!path)
        return;
    if (auto written = write_transcript(*path, open->second); !written)
        std::fprintf(stderr, "orilo-desktop: could not save a transcript: %s\n",
                     written.error().message.c_str());
}

void App::ensure_transcript(std::string_view id) {
    if (transcripts_.find(id) == transcripts_.end())
        transcripts_.emplace(std::string(id), store_.load_transcript(id));
}

Result<client::OriloBinary, std::string> App::locate_client() const {
    const std::optional<std::string> setting = store_.data.settings.orilo_binary;
    return client::locate_orilo_binary(setting, home_dir_or_dot());
}

void App::save_on_exit() {
    finish_fading();
    {
        ui::MainWindow& main_window = window();
        QQuickWindow* shown = main_window.window();
        const double scale = shown->devicePixelRatio();
        const auto physical = [scale](int logical) { return std::llround(logical * scale); };
        store_.data.settings.window = logical_geometry(
            scale, static_cast<std::uint32_t>(std::max<long long>(0, physical(shown->width()))),
            static_cast<std::uint32_t>(std::max<long long>(0, physical(shown->height()))),
            static_cast<std::int32_t>(physical(shown->x())),
            static_cast<std::int32_t>(physical(shown->y())));
    }
    save_state();

    std::vector<std::string> open;
    for (const auto& [id, transcript] : transcripts_)
        open.push_back(id);
    for (const std::string& id : open)
        save_transcript(id);

    stop_all_sessions();
}

// --- handled here ---

void App::toggle_project(std::string_view id) {
    if (Project* project = store_.find_project(id))
        project->expanded = !project->expanded;
    save_state();
    refresh_sidebar();
}

void App::toggle_archived() {
    store_.data.settings.archived_expanded = !store_.data.settings.archived_expanded;
    save_state();
    refresh_sidebar();
}

void App::rename_project(std::string_view id, std::string_view name) {
    if (!store_.rename_project(id, name))
        return;
    save_state();
    refresh_sidebar();
    refresh_board();
}

void App::open_link(std::string_view address) {
    if (client::is_web_url(address))
        client::open_url(address);
}

void App::copy_text(const QString& text) {
    // The clipboard keeps the text for as long as the program runs, as X11 and Wayland expect
    // of the program that owns the selection.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

void App::open_site() {
    client::open_url(client::service_base(service_url_) + "/cuenta");
}

void App::open_usage_page() {
    client::open_url(client::usage_page_url(service_url_, i18n::current_language()));
}

// --- translations ---

void App::apply_language() {
    const std::optional<std::string> stored = store_.data.settings.language;
    i18n::set_current_language(i18n::choose_language(stored));
    const std::string current(i18n::current_language());

    ui::MainWindow& main_window = window();
    // The bare interface (no window loaded) has no screens to translate.
    const bool has_screens = !QGuiApplication::topLevelWindows().isEmpty();
    if (auto selected = main_window.select_translation(current); !selected && has_screens)
        std::fputs(i18n::no_ui_translation_line(current, selected.error()).c_str(), stderr);

    const i18n::LanguageMenu menu = i18n::language_menu(stored, current, i18n::system_language());
    main_window.write_languages(language_model(menu.options));
    main_window.write_language_code(qstr(menu.code));
    main_window.write_language_name(qstr(menu.label));
}

void App::set_language(std::string_view code) {
    store_.data.settings.language = i18n::stored_language(code);
    save_state();
    apply_language();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
    run_checks();
}

}  // namespace orilo::app
