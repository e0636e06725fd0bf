// Conversation turns: sending, the agent's events, permission answers, stopping and the end
// of a turn.

#include "app/turns_controller.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "app/agent_event_queue.h"
#include "app/agent_sessions.h"
#include "app/auto_allow.h"
#include "app/in_flight.h"
#include "app/locate_client.h"
#include "app/row_variants.h"
#include "conversation/session_updates.h"
#include "conversation/tool_texts.h"
#include "i18n/tr.h"
#include "store/clock.h"
#include "store/paths.h"
#include "store/shown_text.h"
#include "store/text.h"
#include "view/item_row.h"

namespace orilo::app {

namespace {

using conversation::ItemChange;

// Carries each conversation's turn from the sent message to its end. send_message marks the
// conversation running, starts a session if none is kept and sends the prompt; the session's
// events come back through a posted queue to on_agent_event, which changes the transcript and
// signals each change, and finish_turn closes the turn. The running mark, the agent handle and the
// background jobs are kept apart by conversation id, so a session serves several turns and a job
// may outlast its own. Whoever gives up a session drops its handle before ending the turn.
std::string tr_now(std::string_view english) {
    return i18n::tr(i18n::current_language(), english);
}

// Only what happened: the agent's own texts and ids stay out of the program's error output.
void log_ignored(std::string_view what) {
    // A string_view need not end in a null character, so its length goes along as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "orilo-desktop: ignored %.*s\n", static_cast<int>(what.size()),
                 what.data());
}

}  // namespace

TurnsController::TurnsController(ui::MainWindow& window, WorkerRuntime& runtime,
                                 QtMainThreadPoster poster, Store& store, Transcripts& transcripts,
                                 Clock clock, AgentSpawner spawner, Limits limits,
                                 AfterFrame after_frame)
    : window_(window),
      poster_(std::move(poster)),
      store_(store),
      transcripts_(transcripts),
      clock_(std::move(clock)),
      limits_(limits),
      after_frame_(std::move(after_frame)),
      sessions_(std::make_unique<AgentSessions>()) {
    sessions_->spawner = spawner ? std::move(spawner) : runtime_agent_spawner(runtime);
}

// Defined here, where AgentSessions is a complete type: the header only declares it, and the
// unique_ptr could not delete it there.
TurnsController::~TurnsController() = default;

const AgentHandles& TurnsController::agents() const {
    return sessions_->handles;
}

conversation::TurnState& TurnsController::turn_state(std::string_view id) {
    // The first use creates the state. References handed out stay valid while other conversations
    // get theirs, because a std::map does not move its elements.
    return turn_states_.try_emplace(std::string(id)).first->second;
}

// False means that the conversation has no handle. True only means that one was found, not that
// the agent received the command.
bool TurnsController::send_command(std::string_view id, acp::AgentCommand command) {
    auto agent = sessions_->handles.find(id);
    if (agent == sessions_->handles.end())
        return false;
    // A session that has ended has closed its channel: the command is dropped.
    agent->second.commands.send(std::move(command));
    return true;
}

std::vector<std::string> TurnsController::cancel_pending(std::string_view id) {
    auto agent = sessions_->handles.find(id);
    if (agent == sessions_->handles.end())
        return {};
    std::unordered_map<std::string, AgentPendingPermission> pending;
    // Swapped out before answering, so the handle has nothing waiting afterwards: when stop_turn
    // has cancelled the requests, the call in finish_turn finds none and does not answer them
    // twice.
    pending.swap(agent->second.pending);
    std::vector<std::string> keys;
    for (auto& [key, request] : pending) {
        agent->second.commands.send({acp::AgentCommand::AnswerPermission{
            acp::PermissionDecision::Cancelled, std::move(request.request_id),
            std::move(request.options)}});
        // The same key names the request's approval in the transcript, which lets stop_turn expire
        // exactly the prompts cancelled here.
        keys.push_back(key);
    }
    return keys;
}

void TurnsController::send_message(std::string_view message) {
    const std::string_view kept = text::trim_end(message);
    if (text::is_blank(kept))
        return;
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected || running_ids_.contains(*selected))
        return;
    // The turn belongs to this id from here on, even if a slot called below changes the selection.
    const std::string id = *selected;
    const Conversation* found = store_.find_conversation(id);
    if (!found || !found->workdir)
        return;
    // Both values are copied out, so nothing further down relies on `found` still being valid; the
    // conversation is looked up again before it is changed.
    const std::string workdir = *found->workdir;
    const std::optional<std::string> resume = found->acp_session_id;

    transcripts_.transcript(id);
    if (Conversation* conversation = store_.find_conversation(id)) {
        // The message names the conversation only while its title is not marked as set and is
        // still the default one.
        if (!conversation->title_set && conversation->title == "New conversation")
            conversation->title = title_from_message(kept);
        conversation->column = Column::InProgress;
        conversation->updated_at = clock_();
    }
    running_ids_.insert(id);
    ++turn_numbers_[id];
    conversation::TurnState& turn = turn_state(id);
    // The whole state starts over, the stopped mark included: left from the last turn, it would
    // have every permission request of this one turned down.
    turn = {};
    // Taken before the message is added. With 5 items already there first_item is 5, and tool
    // lookups that start from it leave out items 0 to 4 of earlier turns, even if a call id comes
    // back.
    turn.first_item = transcripts_.transcript(id).items.size();
    const ItemChange change =
        conversation::append_user_item(transcripts_.transcript(id), std::string(kept));

    // The message is drawn first; the save and the lists, thousands of rows at most, follow.
    emit item_changed(id, change);
    emit pane_changed(false);
    // The job may run after the controller is destroyed. The QPointer is null by then, and the job
    // does nothing.
    after_frame_([self = QPointer(this), id] {
        if (!self)
            return;
        self->transcripts_.save_without_waiting(id);
        emit self->sidebar_changed();
        emit self->board_changed();
    });

    // A session kept from an earlier turn is used again. When the client cannot be located, the
    // turn is already marked running, so it must be ended through fail_turn, which also puts the
    // error into the transcript after the message.
    if (!sessions_->handles.contains(id)) {
        Result<client::OriloBinary, std::string> located = locate_client(store_.data.settings);
        if (!located) {
            fail_turn(id, located.error());
            return;
        }
        start_agent_session(id, std::move(located).value(), strip_verbatim_prefix(workdir), resume);
    }
    // Sent without waiting for SessionStarted. Until some event has arrived, the handle's
    // `started` stays false, and stop_turn ends the whole session instead of cancelling the
    // prompt.
    send_command(id, {acp::AgentCommand::Prompt{std::string(kept)}});
}

void TurnsController::start_agent_session(std::string_view id, client::OriloBinary binary,
                                          std::filesystem::path workdir,
                                          std::optional<std::string> resume_session_id) {
    acp::SessionStart start;
    start.binary = std::move(binary);
    start.workdir = std::move(workdir);
    start.resume_session_id = std::move(resume_session_id);
    start.log_path = store_.dir / "logs" / "orilo-acp.log";

    // Events still queued from a session that was stopped or replaced are dropped: they
    // would bring back tools and prompts that nothing will ever finish or answer.
    auto session = std::make_shared<const int>(0);
    auto queue = std::make_shared<AgentEventQueue>();
    // The sink and the handle share the session pointer, and only its identity counts, never the 0
    // it points to. The sink keeps that object alive, so a later session cannot get the same
    // address while old events are still on their way.
    acp::AgentEventSink sink = [poster = poster_, self = QPointer(this), id = std::string(id),
                                session, queue](acp::AgentEvent event) mutable {
        // No post is made when push returns false. A post handles whatever the queue holds when it
        // runs, so one post can deliver several events, in the order take() gives them.
        if (!queue->push(std::move(event)))
            return;
        poster.post([self, id, session, queue] {
            if (!self)
                return;
            for (acp::AgentEvent& waiting : queue->take()) {
                // Checked before each event, not once for the batch: handling one can drop the
                // session, as StartFailed and ProcessExited do, and the events after it must then
                // not be applied.
                const auto live = self->agents().find(id);
                if (live == self->agents().end() || live->second.session != session)
                    return;
                self->on_agent_event(id, std::move(waiting));
            }
        });
    };
    AgentHandle handle{
        sessions_->spawner(std::move(start), std::move(sink)), {}, std::move(session)};
    // An old handle under this id has to be replaced. Were it kept, the new session's events would
    // not match the stored pointer and would all be dropped.
    sessions_->handles.insert_or_assign(std::string(id), std::move(handle));
}

void TurnsController::on_agent_event(std::string_view id, acp::AgentEvent event) {
    // Checked before the transcript is opened, so a late event does not open one again for a
    // deleted conversation. The handlers below rely on this check too.
    if (!store_.find_conversation(id))
        return;
    // Every event but a failed start comes after the session's start.
    if (auto agent = sessions_->handles.find(id); agent != sessions_->handles.end())
        agent->second.started = true;
    transcripts_.transcript(id);
    std::visit(
        [&](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, acp::AgentEvent::SessionStarted>) {
                on_session_started(id, e);
            } else if constexpr (std::is_same_v<E, acp::AgentEvent::Update>) {
                on_update(id, e.update);
            } else if constexpr (std::is_same_v<E, acp::AgentEvent::PermissionRequested>) {
                on_permission_requested(id, e);
            } else if constexpr (std::is_same_v<E, acp::AgentEvent::TurnEnded>) {
                // The handle and the jobs stay: the next message goes to the same session, and
                // background commands remain listed.
                finish_turn(id, std::move(e.outcome));
            } else if constexpr (std::is_same_v<E, acp::AgentEvent::StartFailed>) {
                // Dropped before the turn is failed, so that finish_turn finds no handle and sends
                // no answers to a session that never started.
                drop_session(id);
                if (e.not_signed_in) {
                    emit not_signed_in();
                    fail_turn(id, tr_now("You are not signed in to Orilo. Sign in, then send the "
                                         "message again."));
                } else {
                    fail_turn(id, e.message);
                }
            } else if constexpr (std::is_same_v<E, acp::AgentEvent::ProcessExited>) {
                drop_session(id);
                // A running turn fails with the first text there is: the fault, else the last
                // line, else the plain sentence. In English, no fault and a last line of "out of
                // memory" give "orilo code stopped: out of memory". With no turn running, only a
                // fault is worth a notice, and an ordinary exit passes silently.
                if (running_ids_.contains(id)) {
                    if (!e.fault.empty())
                        fail_turn(id, std::move(e.fault));
                    else
                        fail_turn(id,
                                  e.last_line.empty()
                                      ? tr_now("orilo code stopped.")
                                      : i18n::trf(tr_now("orilo code stopped: {}"), e.last_line));
                } else if (!e.fault.empty()) {
                    add_notice(id, std::move(e.fault), NoticeLevel::Error);
                }
            } else if constexpr (std::is_same_v<E, acp::AgentEvent::JobKillFailed>) {
                // The job may have left the list before this failure arrives; the notice then
                // names it by its id instead of its label.
                std::string name = e.job_id;
                if (auto jobs = running_jobs_.find(id); jobs != running_jobs_.end()) {
                    auto job =
                        std::find_if(jobs->second.begin(), jobs->second.end(),
                                     [&](const RunningJob& j) { return j.job_id == e.job_id; });
                    if (job != jobs->second.end())
                        name = job->label;
                }
                add_notice(id, i18n::trf(tr_now("Could not stop {}: {}"), name, e.error),
                           NoticeLevel::Error);
            }
        },
        event.value);
}

void TurnsController::on_session_started(std::string_view id,
                                         const acp::AgentEvent::SessionStarted& started) {
    // send_message hands this id to the next session it starts for the conversation, which is how
    // a later session resumes this one.
    if (Conversation* conversation = store_.find_conversation(id))
        conversation->acp_session_id = started.session_id;
    transcripts_.save_without_waiting({});
    if (started.resume_failed) {
        add_notice(id,
                   tr_now("The earlier session could not be resumed: Orilo starts this one "
                          "without its earlier context."),
                   NoticeLevel::Info);
    }
}

void TurnsController::on_update(std::string_view id, const acp::SessionUpdate& update) {
    conversation::TurnState& turn = turn_state(id);
    Transcript& transcript = transcripts_.transcript(id);
    const bool running = running_ids_.contains(id);
    const std::string_view call_id = conversation::update_call_id(update);
    // A background command outlives its turn: its output and its end still reach its tool.
    bool job_listed = false;
    // An update without a call id cannot be matched to a job, so it is accepted only while a turn
    // is running.
    if (auto jobs = running_jobs_.find(id); jobs != running_jobs_.end() && !call_id.empty()) {
        job_listed = std::ranges::any_of(
            jobs->second, [&](const RunningJob& job) { return job.call_id == call_id; });
    }
    const auto ignore = [&](std::string_view what) {
        // One line is logged, then silence until finish_turn or the next message clears the flag,
        // so an agent that keeps sending stray updates does not fill the error output.
        if (!turn.ignored_noted)
            log_ignored(what);
        turn.ignored_noted = true;
    };
    if (!running && !job_listed) {
        ignore("an agent update that came with no turn running");
        return;
    }

    if (const auto* started = std::get_if<acp::SessionUpdate::JobStarted>(&update.value)) {
        // Being listed is what lets a job's updates in after the turn has ended, so a job is
        // listed only if its tool call is found among the running turn's items.
        if (!running || conversation::latest_tool(transcript, started->call_id, turn.first_item) ==
                            conversation::kNoItem) {
            ignore("a background command announced for a tool call outside the running turn");
            return;
        }
        running_jobs_[std::string(id)].push_back(
            {started->job_id, started->label, started->call_id});
        if (store_.data.settings.selected_conversation == id)
            refresh_running_commands();
    } else if (const auto* ended = std::get_if<acp::SessionUpdate::JobEnded>(&update.value)) {
        // job_listed was worked out before this erase, so the update that ends a job still reaches
        // its tool further down, although the job is no longer in the list.
        if (auto jobs = running_jobs_.find(id); jobs != running_jobs_.end()) {
            std::erase_if(jobs->second,
                          [&](const RunningJob& job) { return job.job_id == ended->job_id; });
        }
        if (store_.data.settings.selected_conversation == id)
            refresh_running_commands();
    }
    ItemChange change =
        running ? conversation::apply_session_update(transcript, turn, update) : ItemChange::none();
    // Tried only when the turn's own handling changed nothing, so no update is applied twice.
    // Output that arrives after the turn goes this way: running is false, the change starts as
    // none, and the listed job takes the update.
    if (change.kind == ItemChange::None && job_listed)
        change = conversation::apply_job_update(transcript, update);
    // A JobStarted is left out because it has done its work once it is in the job list, even if no
    // item changed.
    if (change.kind == ItemChange::None && !call_id.empty() &&
        !std::holds_alternative<acp::SessionUpdate::JobStarted>(update.value))
        ignore("an update for a tool call not open in the running turn");
    // Emitted for updates that changed nothing as well, so slots also receive changes of kind
    // None.
    emit item_changed(id, change);
}

void TurnsController::on_permission_requested(std::string_view id,
                                              const acp::AgentEvent::PermissionRequested& request) {
    // One key serves the pending map, the approval item and the answer that comes back from the
    // window. All three must use the same form, or a click would find nothing waiting.
    const std::string key = request_key(request.request_id);
    auto agent = sessions_->handles.find(id);
    conversation::TurnState& turn = turn_state(id);
    // Nobody waits for an answer once the turn has ended or the user stopped it: the request is
    // turned down at once, whatever the mode, and shown nowhere.
    if (!running_ids_.contains(id) || turn.stopped) {
        if (agent != sessions_->handles.end()) {
            agent->second.commands.send({acp::AgentCommand::AnswerPermission{
                acp::PermissionDecision::Cancelled, request.request_id, request.options}});
        }
        if (!turn.ignored_noted) {
            log_ignored(turn.stopped ? "a permission request that came after Stop"
                                     : "a permission request that came with no turn running");
        }
        turn.ignored_noted = true;
        return;
    }
    // A second request under the id of one still waiting could only be answered together
    // with it: the first keeps its prompt and its answer, the second is not shown.
    if (agent != sessions_->handles.end() && agent->second.pending.contains(key))
        return;
    // Used without a null check, because on_agent_event has already found the conversation. Any
    // other caller would have to make sure of that first.
    const Conversation* conversation = store_.find_conversation(id);
    const Mode mode = conversation->mode;
    const std::string workdir = conversation->workdir.value_or(std::string());

    Transcript& open = transcripts_.transcript(id);
    std::string tool = request.title;
    // Without a title, the name comes from the latest tool in this turn with the same call id; if
    // there is none, it stays empty.
    if (tool.empty()) {
        const std::size_t index =
            conversation::latest_tool(open, request.tool_call_id, turn.first_item);
        if (index != conversation::kNoItem)
            tool = open.items[index].get_if<ToolItem>()->tool;
    }
    const bool allowed = auto_allow(mode, tool, request.raw_input, workdir);

    // An auto-allowed request gets its item too, so the transcript shows what was let through. The
    // item is added before its state is set, since the state is set by the item's key.
    std::vector<ItemChange> changes{
        conversation::add_approval_item(open, key, request.tool_call_id, tool, request.raw_input)};
    if (allowed) {
        for (const ItemChange& change :
             conversation::set_approval_state(open, turn, key, ApprovalState::AutoAllowed))
            changes.push_back(change);
    }
    if (agent != sessions_->handles.end()) {
        // A request allowed here never enters `pending`, so no later cancel can answer it again.
        // One that needs the user waits there until answer_permission or cancel_pending takes it
        // out.
        if (allowed) {
            agent->second.commands.send({acp::AgentCommand::AnswerPermission{
                acp::PermissionDecision::Allow, request.request_id, request.options}});
        } else {
            agent->second.pending.emplace(
                key, AgentPendingPermission{request.request_id, request.options});
        }
    }
    // Signalled only after the request is in `pending`, so a slot that answers straight away finds
    // it.
    for (const ItemChange& change : changes)
        emit item_changed(id, change);
    transcripts_.save_transcript(id);
    if (!allowed && !shown(id) && window_.alive()) {
        // Relies on the new approval still being the last item: nothing, slots of item_changed
        // included, may append another between add_approval_item and this line.
        const Item::Approval& asked = *open.items.back().get_if<Item::Approval>();
        window_.get().invoke_announce_request(qstr(conversation->title), qstr(asked.tool),
                                              qstr(asked.target));
    }
}

void TurnsController::answer_permission(std::string_view request_id,
                                        ui::PermissionChoice::Value answer) {
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    const std::string id = *selected;
    // A prompt keeps its buttons until the turn ends: a click after Stop, or after the
    // session went, finds nothing waiting and must change nothing, the mode included.
    auto agent = sessions_->handles.find(id);
    if (agent == sessions_->handles.end())
        return;
    auto pending = agent->second.pending.find(std::string(request_id));
    if (pending == agent->second.pending.end())
        return;
    // Taken out before anything is sent or signalled, so a second click on the same prompt finds
    // nothing and returns above.
    AgentPendingPermission request = std::move(pending->second);
    agent->second.pending.erase(pending);

    // Rejection is the starting point: any choice other than the two tested below counts as a
    // denial.
    ApprovalState state = ApprovalState::Denied;
    acp::PermissionDecision decision = acp::PermissionDecision::Reject;
    if (answer == ui::PermissionChoice::AllowAll) {
        state = ApprovalState::AllowedAll;
        decision = acp::PermissionDecision::Allow;
    } else if (answer == ui::PermissionChoice::Allow) {
        state = ApprovalState::Allowed;
        decision = acp::PermissionDecision::Allow;
    }
    // The agent is told a plain Allow for both choices; the "all" exists only as this mode change.
    // It goes out before the answer, so a slot that sets the mode at once has done so before the
    // agent can go on to its next request.
    if (answer == ui::PermissionChoice::AllowAll)
        emit mode_chosen(Mode::Auto);
    // send_command looks the handle up again instead of using `agent`, which a slot of mode_chosen
    // could have invalidated by ending the session.
    send_command(id, {acp::AgentCommand::AnswerPermission{decision, std::move(request.request_id),
                                                          std::move(request.options)}});

    transcripts_.transcript(id);
    for (const ItemChange& change : conversation::set_approval_state(
             transcripts_.transcript(id), turn_state(id), request_id, state))
        emit item_changed(id, change);
    transcripts_.save_transcript(id);
}

void TurnsController::stop_turn() {
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    const auto agent = sessions_->handles.find(*selected);
    if (agent == sessions_->handles.end())
        return;
    if (!agent->second.started && running_ids_.contains(*selected)) {
        // Still being set up: no prompt has reached the agent, so there is nothing to cancel
        // and nothing to wait for.
        end_session_and_turn(*selected, {acp::TurnOutcome::Cancelled{}});
        return;
    }
    const std::weak_ptr<const int> session = agent->second.session;
    // Waiting requests are answered before Cancel is sent, so the agent is not still held by a
    // prompt when the cancel reaches it. Both steps are taken even when no turn is running; the
    // rest is for a running one.
    const std::vector<std::string> cancelled = cancel_pending(*selected);
    send_command(*selected, {acp::AgentCommand::Cancel{}});
    if (!running_ids_.contains(*selected))
        return;
    // The prompts were answered: their buttons go now, not when the agent gets round to ending.
    conversation::TurnState& state = turn_state(*selected);
    // New permission requests are turned down from here on, but the conversation stays in
    // running_ids_ until the agent ends the turn or the timer does. Until then send_message
    // refuses another message for it.
    state.stopped = true;
    if (!cancelled.empty()) {
        Transcript& open = transcripts_.transcript(*selected);
        for (const std::string& key : cancelled) {
            for (const ItemChange& change :
                 conversation::set_approval_state(open, state, key, ApprovalState::Expired))
                emit item_changed(*selected, change);
        }
        transcripts_.save_transcript(*selected);
    }
    // An agent that never answers the cancelled prompt would keep the turn running for ever.
    QTimer::singleShot(limits_.cancel_answer, this,
                       [this, id = *selected, session, turn = turn_numbers_[*selected]] {
                           end_unanswered_turn(id, session, turn);
                       });
}

void TurnsController::end_unanswered_turn(std::string_view id, std::weak_ptr<const int> session,
                                          std::uint64_t turn) {
    const auto agent = sessions_->handles.find(id);
    const auto number = turn_numbers_.find(id);
    // Each test covers something that can happen while the timer waits: the turn ended, the
    // session went or was replaced, or another turn began. If turn 3 was stopped and ended in time
    // and the user sent again, the number is 4, not 3, and the new turn is left alone.
    if (!running_ids_.contains(id) || agent == sessions_->handles.end() ||
        agent->second.session != session.lock() || number == turn_numbers_.end() ||
        number->second != turn)
        return;
    end_session_and_turn(id, {acp::TurnOutcome::Failed{tr_now("orilo code stopped.")}});
}

void TurnsController::end_session_and_turn(std::string_view id, acp::TurnOutcome outcome) {
    // Shutdown has to go first, since drop_session removes the handle that the command is sent
    // through.
    send_command(id, {acp::AgentCommand::Shutdown{}});
    drop_session(id);
    transcripts_.transcript(id);
    // No event of this session will be handled any more, so the items it left open are closed
    // here, before finish_turn settles the transcript.
    for (const ItemChange& change : abandon_in_flight(transcripts_.transcript(id)))
        emit item_changed(id, change);
    finish_turn(id, std::move(outcome));
}

void TurnsController::kill_job(std::string_view job_id) {
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    // The job stays listed until the agent reports its end; if the kill fails, it remains there
    // and a notice says so.
    send_command(*selected, {acp::AgentCommand::KillJob{std::string(job_id)}});
}

void TurnsController::add_notice(std::string_view id, std::string text, NoticeLevel level) {
    transcripts_.transcript(id);
    // A notice may carry the client's own words (its standard error, an error it reported):
    // its terminal escapes and controls would reach the screen raw. The log keeps them.
    const ItemChange change = conversation::append_notice_item(transcripts_.transcript(id),
                                                               text::client_text(text), level);
    emit item_changed(id, change);
    transcripts_.save_transcript(id);
}

void TurnsController::finish_turn(std::string_view id, acp::TurnOutcome outcome) {
    // Tells whether this call really ended a turn. Without one the transcript is still settled and
    // the signals still go out, but no card moves and nothing is announced.
    const bool was_running = running_ids_.erase(std::string(id)) > 0;
    const bool cancelled = std::holds_alternative<acp::TurnOutcome::Cancelled>(outcome.value);
    cancel_pending(id);
    turn_state(id).ignored_noted = false;
    transcripts_.transcript(id);
    // Only a cancelled turn ends as Stopped. A failed one is closed as Answered, and its error
    // follows as a notice of its own.
    for (const ItemChange& change : conversation::finish_transcript(
             transcripts_.transcript(id),
             cancelled ? conversation::TurnEnd::Stopped : conversation::TurnEnd::Answered))
        emit item_changed(id, change);
    emit turn_ended();

    std::string ending;
    if (cancelled)
        ending = tr_now("Stopped.");
    else if (auto* failed = std::get_if<acp::TurnOutcome::Failed>(&outcome.value))
        ending = std::move(failed->message);
    // Added after the transcript is settled, so the notice comes below what the turn left. A turn
    // that ended normally has an empty text and gets none.
    if (!ending.empty())
        add_notice(id, ending, cancelled ? NoticeLevel::Info : NoticeLevel::Error);
    // The shown conversation's pane says its own ending.
    if (was_running && !shown(id) && window_.alive()) {
        if (const Conversation* conversation = store_.find_conversation(id))
            window_.get().invoke_announce_turn_end(qstr(conversation->title),
                                                   qstr(text::client_text(ending)));
    }

    if (was_running) {
        if (Conversation* conversation = store_.find_conversation(id)) {
            const Column before = conversation->column;
            // A card already in Done stays there. From InProgress the card goes to InReview and is
            // marked as just moved; if the turn was cancelled it moves without the mark, and a
            // card that did not change column gets none either.
            if (conversation->column != Column::Done)
                conversation->column = Column::InReview;
            conversation->updated_at = clock_();
            if (!cancelled && conversation->column != before)
                mark_just_moved(id);
        }
    }
    // Written on a thread of their own: the transcript of a long answer takes a while.
    transcripts_.save_without_waiting(id);

    emit last_item_settled(id);
    emit pane_changed(false);
    emit sidebar_changed();
    emit board_changed();
}

bool TurnsController::shown(std::string_view id) const {
    return store_.data.settings.selected_conversation == id;
}

void TurnsController::fail_turn(std::string_view id, std::string text) {
    finish_turn(id, {acp::TurnOutcome::Failed{std::move(text)}});
}

void TurnsController::mark_just_moved(std::string_view id) {
    just_moved_ids_.insert(std::string(id));
    // finish_turn emits board_changed after this call, which shows the mark; taking it away later
    // needs a signal of its own.
    QTimer::singleShot(limits_.just_moved_for, this, [this, id = std::string(id)] {
        just_moved_ids_.erase(id);
        emit board_changed();
    });
}

void TurnsController::drop_session(std::string_view id) {
    if (auto agent = sessions_->handles.find(id); agent != sessions_->handles.end())
        sessions_->handles.erase(agent);
    // The jobs ran under this session, so no later event can report their end; kept, they would
    // stay in the list for good.
    if (auto jobs = running_jobs_.find(id); jobs != running_jobs_.end())
        running_jobs_.erase(jobs);
    refresh_running_commands();
}

// Ends a session without the usual end of a turn: no notice, no turn_ended signal and no move of
// the card.
void TurnsController::stop_session(std::string_view id) {
    const auto agent = sessions_->handles.find(id);
    const bool had_session = agent != sessions_->handles.end();
    if (had_session) {
        agent->second.commands.send({acp::AgentCommand::Shutdown{}});
        sessions_->handles.erase(agent);
    }
    const bool was_running = running_ids_.erase(std::string(id)) > 0;
    if (auto jobs = running_jobs_.find(id); jobs != running_jobs_.end())
        running_jobs_.erase(jobs);
    refresh_running_commands();

    // What the session streamed since the last save is kept, and what it left open is
    // closed, so that no tool keeps spinning and no prompt keeps waiting.
    Transcript* open = transcripts_.open_transcript(id);
    // A transcript that is not open is left closed, and with neither a session nor a turn to stop
    // there is nothing to close in it.
    if (!open || (!had_session && !was_running))
        return;
    const std::vector<ItemChange> changes = abandon_in_flight(*open);
    transcripts_.save_transcript(id);
    for (const ItemChange& change : changes)
        emit item_changed(id, change);
    // Ending an idle session changes no running mark, so the lists need no redraw.
    if (!was_running)
        return;
    if (store_.data.settings.selected_conversation == id) {
        emit last_item_settled(id);
        window_.get().write_selected_running(false);
    }
    emit sidebar_changed();
    emit board_changed();
}

void TurnsController::stop_all_sessions() {
    // The ids are copied first: stop_session erases from the map, which would invalidate the
    // iterator of a loop running over it.
    std::vector<std::string> live;
    for (const auto& [id, handle] : sessions_->handles)
        live.push_back(id);
    for (const std::string& id : live)
        stop_session(id);
}

void TurnsController::refresh_running_commands() {
    std::vector<RunningJob> rows;
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (selected) {
        if (auto jobs = running_jobs_.find(*selected); jobs != running_jobs_.end()) {
            // The call id is left empty, so the comparison below depends only on what the list is
            // built from: the job id and the first line of the label.
            for (const RunningJob& job : jobs->second)
                rows.push_back({job.job_id, conversation::first_line(job.label), {}});
        }
    }
    // A new model would take the delegates, and a press on one of them, with it.
    if (shown_jobs_ == rows)
        return;
    // Before the first write shown_jobs_ holds no value, which differs even from an empty list, so
    // the first call writes. Later calls, such as those for a conversation that is not selected,
    // mostly end at the comparison.
    window_.get().write_running_commands(running_command_model(rows));
    shown_jobs_ = std::move(rows);
}

}  // namespace orilo::app
