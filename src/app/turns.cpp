// Conversation turns.

#include "app/app.h"
#include "conversation/tool_texts.h"

namespace orilo::app {

// Rebuilds the window's list of running commands from the selected conversation's jobs. Stopping a
// session forgets that conversation's running mark and jobs first, then rebuilds the list from
// what is left.
void App::refresh_running_commands() {
    std::vector<JobRow> rows;
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (selected) {
        if (auto jobs = running_jobs_.find(*selected); jobs != running_jobs_.end()) {
            for (const RunningJob& job : jobs->second)
                rows.push_back({job.job_id, conversation::first_line(job.label)});
        }
    }
    // Written with no rows too: without a selection, or without jobs, this clears what another
    // conversation left in the list.
    window().write_running_commands(running_command_model(rows));
}

void App::stop_session(std::string_view id) {
    if (auto found = running_ids_.find(id); found != running_ids_.end())
        running_ids_.erase(found);
    if (auto jobs = running_jobs_.find(id); jobs != running_jobs_.end())
        running_jobs_.erase(jobs);
    refresh_running_commands();
}

void App::stop_all_sessions() {}

// Completed with the agent sessions.
void App::send_message(std::string_view) {}
void App::stop_turn() {}
void App::answer_permission(std::string_view, int) {}
void App::kill_job(std::string_view) {}

}  // namespace orilo::app
