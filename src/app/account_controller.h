#pragma once

// The account: the start-up checks of the client, sign-in and sign-out, and the plan usage
// with its panel. It writes the account and usage properties of the window and nothing else.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/account_state.h"
#include "app/clocks.h"
#include "app/main_thread_poster.h"
#include "app/task_generations.h"
#include "app/window_ref.h"
#include "client/account_events.h"
#include "client/orilo_binary.h"
#include "runtime/result.h"
#include "store/records.h"
#include "ui/kept_row_model.h"
#include "view/usage_rows.h"

namespace orilo {
class WorkerRuntime;
}  // namespace orilo

namespace orilo::app {

class AccountController : public QObject {
    Q_OBJECT

  public:
    struct Clocks {
        MonotonicClock monotonic = &std::chrono::steady_clock::now;
        UtcClock utc = &utc_now;
    };
    // Hands f to the main thread, where it runs with this controller while it lives.
    using Post = std::function<void(std::function<void(AccountController&)>)>;

    // settings: the stored settings, which name the client and outlive this controller.
    AccountController(ui::MainWindow& window, WorkerRuntime& runtime, QtMainThreadPoster poster,
                      const Settings& settings, Clocks clocks);
    AccountController(const AccountController&) = delete;
    AccountController& operator=(const AccountController&) = delete;

    void run_checks();
    void sign_in();
    void cancel_sign_in();
    void sign_out();
    void usage_opened();
    void refresh_usage();
    void update_usage_age();
    void set_account_state(AccountState state);
    void open_site() const;
    void open_usage_page() const;

    // Results of the account tasks; a result whose ticket a later task replaced is dropped.
    void apply_client_version(const client::OriloBinary& binary,
                              const std::optional<std::string>& version);
    void apply_account_status(TaskGenerations::Ticket ticket, AccountStatusResult result);
    void apply_usage_refresh(TaskGenerations::Ticket ticket, AccountStatusResult result);
    void on_sign_in_event(TaskGenerations::Ticket ticket, const client::SignInEvent& event);
    void apply_sign_out(TaskGenerations::Ticket ticket, client::SignOutResult result);

  signals:
    // A sign-out starts: what runs as the signed-in user is to end first.
    void signing_out();
    // The client signed out.
    void signed_out();

  private:
    TaskGenerations::Ticket start_task(TaskGenerations::Kind kind);
    void end_sign_in();
    void end_refresh();
    void update_usage(const client::AccountStatus& status);
    // Safe to keep on worker threads: it holds no reference to this controller.
    Post poster();

    WindowRef window_;
    WorkerRuntime& runtime_;
    QtMainThreadPoster poster_;
    const Settings& settings_;
    Clocks clocks_;
    ui::KeptRowModel<view::UsageRow> usage_rows_;
    // Holds the sender of the running sign-in task's cancel slot: dropping it cancels the
    // task. Empty while none runs.
    std::shared_ptr<void> pending_sign_in_;
    TaskGenerations generations_;
    AccountState state_ = AccountState::Checking;
    std::string service_url_;
    std::optional<MonotonicInstant> usage_updated_at_;
    std::optional<MonotonicInstant> usage_refresh_attempted_at_;
    bool usage_refreshing_ = false;
    QTimer usage_timer_;
};

}  // namespace orilo::app
