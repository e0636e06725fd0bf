// Account, sign-in and plan usage.

#include "app/account_controller.h"

#include <QPointer>
#include <algorithm>
#include <asio.hpp>
#include <utility>

#include "app/account_initial.h"
#include "app/locate_client.h"
#include "app/row_variants.h"
#include "app/usage_schedule.h"
#include "client/account_commands.h"
#include "client/usage_text.h"
#include "client/version_probe.h"
#include "client/web.h"
#include "i18n/tr.h"
#include "runtime/oneshot.h"
#include "runtime/worker_runtime.h"
#include "ui/screen_enums.h"
#include "view/usage_rows.h"

namespace orilo::app {
namespace {

using Kind = TaskGenerations::Kind;

using Post = AccountController::Post;

// Carries no ticket: apply_client_version decides by comparing the binary, which is why the binary
// travels back with the version.
asio::awaitable<void> version_check_task(client::OriloBinary binary, Post post) {
    std::optional<std::string> version = co_await client::probe_orilo_version(binary);
    post([binary = std::move(binary), version = std::move(version)](AccountController& account) {
        account.apply_client_version(binary, version);
    });
}

// The ticket is taken before the query starts and comes back with the result, so the controller
// can tell whether the answer still counts.
asio::awaitable<void> status_task(client::OriloBinary binary, TaskGenerations::Ticket ticket,
                                  Post post) {
    AccountStatusResult result = co_await client::account::query_status(std::move(binary));
    post([ticket, result = std::move(result)](AccountController& account) mutable {
        account.apply_account_status(ticket, std::move(result));
    });
}

// Asks the same question as status_task but delivers to apply_usage_refresh, which answers a
// failure with a full check instead of showing the error itself.
asio::awaitable<void> status_refresh_task(client::OriloBinary binary,
                                          TaskGenerations::Ticket ticket, Post post) {
    AccountStatusResult result = co_await client::account::query_status(std::move(binary));
    post([ticket, result = std::move(result)](AccountController& account) mutable {
        account.apply_usage_refresh(ticket, std::move(result));
    });
}

}  // namespace

AccountController::AccountController(ui::MainWindow& window, WorkerRuntime& runtime,
                                     QtMainThreadPoster poster, const Settings& settings,
                                     Clocks clocks)
    : window_(window),
      runtime_(runtime),
      poster_(std::move(poster)),
      settings_(settings),
      clocks_(std::move(clocks)),
      usage_rows_(usage_roles()) {
    // The window gets the model once; later reports change the rows inside usage_rows_ rather than
    // handing over a new model.
    window.write_usage_rows(usage_rows_.model());
    // The timer goes with the controller, and its connection with it.
    usage_timer_.setInterval(1000);
    // Each tick, once a second, rewrites the age text and also decides whether an automatic
    // refresh is due.
    QObject::connect(&usage_timer_, &QTimer::timeout, [this] { update_usage_age(); });
    usage_timer_.start();
}

// Gives background tasks their way back to the controller. The QPointer turns null when the
// controller is destroyed, so a result that arrives later is dropped instead of reaching a dead
// object.
AccountController::Post AccountController::poster() {
    return [poster = poster_,
            self = QPointer(this)](std::function<void(AccountController&)> f) mutable {
        poster.post([self, f = std::move(f)] {
            if (self)
                f(*self);
        });
    };
}

// state_ and the window's copy change together here. The window receives the enumerator's number,
// so reordering AccountState changes what it is told.
void AccountController::set_account_state(AccountState state) {
    state_ = state;
    window_.get().write_account_state(static_cast<int>(state));
}

// Locates the client, then starts two independent tasks: one for the version label, one for the
// account status. They may finish in either order.
void AccountController::run_checks() {
    ui::MainWindow& w = window_.get();
    // Even a check that finds no client replaces the checks before it.
    const TaskGenerations::Ticket ticket = generations_.start(Kind::Check);
    w.write_account_error({});
    auto located = locate_client(settings_);
    if (!located) {
        w.write_orilo_binary_path({});
        w.write_orilo_binary_label({});
        w.write_account_error(qstr(located.error()));
        set_account_state(AccountState::AccountProblem);
        return;
    }
    const client::OriloBinary& binary = located.value();
    w.write_orilo_binary_path(qstr(binary.display_name()));
    // The label appears at once without a version; apply_client_version writes it again if the
    // probe still matches the located client.
    w.write_orilo_binary_label(qstr(binary.source_label(std::nullopt)));
    // A recheck of a signed-in account keeps that state until the answer comes, so the screen does
    // not fall back to Checking and refresh_usage, which needs SignedIn, stays available.
    if (state_ != AccountState::SignedIn)
        set_account_state(AccountState::Checking);
    runtime_.spawn(version_check_task(binary, poster()));
    runtime_.spawn(status_task(binary, ticket, poster()));
}

void AccountController::apply_client_version(const client::OriloBinary& binary,
                                             const std::optional<std::string>& version) {
    // A probe of a client that is no longer the located one never shows.
    auto located = locate_client(settings_);
    // The client is located again because the settings may have changed while the probe ran; a
    // different binary, or none, discards the version.
    if (!located || !(located.value() == binary))
        return;
    window_.get().write_orilo_binary_label(qstr(binary.source_label(version)));
}

void AccountController::apply_account_status(TaskGenerations::Ticket ticket,
                                             AccountStatusResult result) {
    // A newer check or a finished sign-out has replaced this one, so its answer must not overwrite
    // theirs.
    if (!generations_.current(ticket))
        return;
    ui::MainWindow& w = window_.get();
    if (!result) {
        w.write_account_error(qstr(result.error().text()));
        // The email and plan written earlier are left alone: a failed query says nothing about who
        // is signed in.
        set_account_state(AccountState::AccountProblem);
        return;
    }
    const client::AccountStatus& status = result.value();
    if (!status.logged_in) {
        w.write_account_email({});
        w.write_account_plan({});
        set_account_state(AccountState::SignedOut);
        return;
    }
    update_usage(status);
    // Remembered for open_site and open_usage_page, which build their addresses from it.
    service_url_ = status.orilo_url;
    w.write_account_initial(qstr(account_initial(status.email)));
    w.write_account_email(qstr(status.email));
    w.write_account_plan(qstr(status.plan));
    w.write_account_message(qstr(status.message));
    // The state goes last, so the window already holds this account's details when it is told
    // SignedIn.
    set_account_state(AccountState::SignedIn);
}

void AccountController::sign_in() {
    auto located = locate_client(settings_);
    ui::MainWindow& w = window_.get();
    if (!located) {
        w.write_account_error(qstr(located.error()));
        set_account_state(AccountState::AccountProblem);
        return;
    }
    // The controller keeps the cancel half and the task gets the other; sign-in is stopped by
    // dropping the kept half, not by sending a value.
    auto [cancel, cancelled] = make_oneshot<Unit>();
    // Dropping the older slot stops a sign-in that still runs.
    pending_sign_in_.reset();
    pending_sign_in_ = std::make_shared<OneShotSender<Unit>>(std::move(cancel));
    // Going through start_task also ends a usage refresh under way, including its indicator.
    const TaskGenerations::Ticket ticket = start_task(Kind::SignIn);
    w.write_account_error({});
    w.write_sign_in_url({});
    set_account_state(AccountState::WaitingForBrowser);
    // The callback can run more than once for one sign-in, first with the address and later with
    // the outcome, so every event carries a copy of the same ticket.
    runtime_.spawn(client::sign_in_task(
        std::move(located).value(), std::move(cancelled),
        [post = poster(), ticket](client::SignInEvent event) {
            post([ticket, event = std::move(event)](AccountController& account) {
                account.on_sign_in_event(ticket, event);
            });
        }));
}

// The meaning of event.text depends on the kind: the address to open, the email of the account, or
// the error text. Only the last two kinds end the sign-in; after the address the ticket stays
// current.
void AccountController::on_sign_in_event(TaskGenerations::Ticket ticket,
                                         const client::SignInEvent& event) {
    if (!generations_.current(ticket))
        return;
    ui::MainWindow& w = window_.get();
    switch (event.kind) {
        case client::SignInEvent::Kind::AuthorizeUrl:
            // Written before the browser is tried, so the address the error text refers to is
            // already on screen if opening fails. That failure does not end the sign-in.
            w.write_sign_in_url(qstr(event.text));
            if (!client::open_url(event.text)) {
                w.write_account_error(
                    qstr(i18n::tr(i18n::current_language(),
                                  "Could not open the browser. Open the address above by hand.")));
            }
            return;
        case client::SignInEvent::Kind::SignedIn:
            // Ending first makes the ticket stale, so a further event from the same task is
            // ignored.
            end_sign_in();
            w.write_account_initial(qstr(account_initial(event.text)));
            w.write_account_email(qstr(event.text));
            set_account_state(AccountState::SignedIn);
            // The event brings only the email; the check fetches plan, message and usage. It runs
            // after the state is SignedIn, so it does not show Checking.
            run_checks();
            return;
        case client::SignInEvent::Kind::Failed:
            end_sign_in();
            w.write_account_error(qstr(event.text));
            set_account_state(AccountState::SignedOut);
            return;
    }
}

// Takes effect on screen at once, without waiting for the task to stop.
void AccountController::cancel_sign_in() {
    end_sign_in();
    set_account_state(AccountState::SignedOut);
}

void AccountController::end_sign_in() {
    // The task kills a client that still runs; whatever it already posted is dropped.
    pending_sign_in_.reset();
    generations_.supersede(Kind::SignIn);
}

void AccountController::sign_out() {
    auto located = locate_client(settings_);
    if (!located)
        return;
    // Emitted before the task is spawned, so directly connected listeners run before the client
    // begins to sign out. Without a located client neither this signal nor signed_out is sent.
    emit signing_out();
    const TaskGenerations::Ticket ticket = start_task(Kind::SignOut);
    runtime_.spawn(client::sign_out_task(
        std::move(located).value(), [post = poster(), ticket](client::SignOutResult result) {
            post([ticket, result = std::move(result)](AccountController& account) mutable {
                account.apply_sign_out(ticket, std::move(result));
            });
        }));
}

// Ends in SignedOut whether the client succeeded or failed; a failure differs only in the error
// text left on the window.
void AccountController::apply_sign_out(TaskGenerations::Ticket ticket,
                                       client::SignOutResult result) {
    if (!generations_.current(ticket))
        return;
    // A check or refresh started while the client signed out may have read the old session.
    generations_.supersede(Kind::Check);
    generations_.supersede(Kind::Refresh);
    // The superseded refresh will return early from apply_usage_refresh without clearing
    // usage_refreshing_. Left set, the flag would block every later refresh_usage.
    end_refresh();
    ui::MainWindow& w = window_.get();
    w.write_account_email({});
    w.write_account_plan({});
    w.write_account_message({});
    // The note tells only of a failure: what the client says on success is no error.
    w.write_account_error(result ? QString() : qstr(result.error().text()));
    set_account_state(AccountState::SignedOut);
    // Sent last, so a listener that looks at the controller or the window finds the signed-out
    // state.
    emit signed_out();
}

TaskGenerations::Ticket AccountController::start_task(TaskGenerations::Kind kind) {
    const TaskGenerations::Ticket ticket = generations_.start(kind);
    // A sign-in or sign-out drops the refresh under way, so none runs any more.
    if (kind == Kind::SignIn || kind == Kind::SignOut)
        end_refresh();
    return ticket;
}

// May be called when no refresh runs: it then does nothing, and the window is written only when
// the flag really changes.
void AccountController::end_refresh() {
    if (!usage_refreshing_)
        return;
    usage_refreshing_ = false;
    window_.get().write_usage_refreshing(false);
}

// At most one refresh runs at a time, and only for a signed-in account; other calls return without
// recording an attempt.
void AccountController::refresh_usage() {
    if (usage_refreshing_ || state_ != AccountState::SignedIn)
        return;
    // Recorded before the client is located, so a missing client counts as an attempt too.
    // panel_refresh_due receives this time on every tick and can space out the retries.
    usage_refresh_attempted_at_ = clocks_.monotonic();
    auto located = locate_client(settings_);
    if (!located)
        return;
    usage_refreshing_ = true;
    window_.get().write_usage_refreshing(true);
    const TaskGenerations::Ticket ticket = generations_.start(Kind::Refresh);
    runtime_.spawn(status_refresh_task(std::move(located).value(), ticket, poster()));
}

void AccountController::apply_usage_refresh(TaskGenerations::Ticket ticket,
                                            AccountStatusResult result) {
    // A stale result leaves usage_refreshing_ alone: sign-in and sign-out clear it themselves, and
    // by now it may belong to a newer refresh.
    if (!generations_.current(ticket))
        return;
    // Comes before the result is judged, so the indicator goes out on failure as well.
    end_refresh();
    if (!result || !result.value().logged_in) {
        // The full check shows what is wrong, or signs the screens out.
        run_checks();
        return;
    }
    const client::AccountStatus& status = result.value();
    ui::MainWindow& w = window_.get();
    // Only plan, message and usage are renewed here; the email, its initial and the service
    // address stay as the last full check left them.
    w.write_account_plan(qstr(status.plan));
    w.write_account_message(qstr(status.message));
    update_usage(status);
}

void AccountController::usage_opened() {
    // Judges by the last report alone, not by the last attempt, so opening the screen is not held
    // back by a recent refresh that failed.
    if (opened_refresh_due(usage_updated_at_, clocks_.monotonic()))
        refresh_usage();
}

void AccountController::update_usage_age() {
    // The timer belongs to the controller and can still tick after the window is gone.
    if (!window_.alive())
        return;
    ui::MainWindow& w = window_.get();
    // Until a first status has arrived there is no age to show, and the timer starts no refresh
    // either.
    if (!usage_updated_at_) {
        w.write_usage_updated_text({});
        return;
    }
    // One reading serves both the text and the decision below, so they cannot disagree about the
    // time.
    const MonotonicInstant now = clocks_.monotonic();
    w.write_usage_updated_text(
        qstr(view::usage_age_text(view::whole_seconds_since(*usage_updated_at_, now))));
    if (panel_refresh_due(w.view() == ui::View::Usage, usage_updated_at_,
                          usage_refresh_attempted_at_, now))
        refresh_usage();
}

// Called only with the status of a logged-in account. The time is set even when the status has no
// usage report: the age tells when the client last answered.
void AccountController::update_usage(const client::AccountStatus& status) {
    usage_updated_at_ = clocks_.monotonic();
    ui::MainWindow& w = window_.get();
    w.write_usage_message(qstr(status.message));
    if (!status.usage) {
        // The rows and token counts keep their previous values; this flag is what marks them as
        // not available.
        w.write_usage_available(false);
        w.write_usage_peak_message({});
        // Nothing says the plan is still paused.
        w.write_usage_paused(false);
    } else {
        const client::UsageReport& report = *status.usage;
        // The rows are built against UTC time, while ages use the monotonic clock and so do not
        // jump when the system time is changed.
        const auto rows = view::usage_rows(report, clocks_.utc());
        view::sync_by_position(usage_rows_, std::vector<view::UsageRow>(rows.begin(), rows.end()));
        const auto language = i18n::current_language();
        // Capped before the cast: 137 becomes 100, and no large unsigned value can turn negative
        // as an int.
        w.write_usage_month_percent(
            static_cast<int>(std::min<std::uint32_t>(report.month_pct, 100)));
        w.write_usage_paused(report.paused);
        w.write_usage_peak_message(qstr(report.peak_message));
        // The total is input plus output; cached input is not added but shown separately. With
        // 1000 in, 300 cached and 200 out it is 1200.
        w.write_usage_total_tokens(
            qstr(client::format_token_count(report.input + report.output, language)));
        w.write_usage_input_tokens(qstr(client::format_token_count(report.input, language)));
        w.write_usage_cached_tokens(
            qstr(client::format_token_count(report.cached_input, language)));
        w.write_usage_output_tokens(qstr(client::format_token_count(report.output, language)));
        w.write_usage_has_tokens(report.has_tokens);
        // Set after all figures are in place, so the window does not announce usage while still
        // holding old numbers.
        w.write_usage_available(true);
    }
    // Brings the age text up to date now instead of at the next tick, up to a second later.
    update_usage_age();
}

}  // namespace orilo::app

namespace orilo::app {

void AccountController::open_site() const {
    // Uses the address from the last signed-in status; the result of opening it is not reported,
    // unlike during sign-in.
    client::open_url(client::service_base(service_url_) + "/cuenta");
}

void AccountController::open_usage_page() const {
    client::open_url(client::usage_page_url(service_url_, i18n::current_language()));
}

}  // namespace orilo::app
