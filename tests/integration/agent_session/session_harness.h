#pragma once

// Runs one agent session against fake-orilo and collects what it reports.

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "acp/agent_session.h"
#include "fake_orilo_scenario.h"
#include "runtime/worker_runtime.h"

namespace orilo::acp::testing {

using nlohmann::json;
using namespace std::chrono_literals;

// Generous: these only bound a test that has gone wrong.
inline constexpr auto kPatience = 20s;

inline std::string kind(const AgentEvent& event) {
    static const char* const names[] = {"SessionStarted", "Update",      "PermissionRequested",
                                        "TurnEnded",      "StartFailed", "ProcessExited",
                                        "JobKillFailed"};
    return names[event.value.index()];
}

// Collects the events of one session. The session ends when it has dropped
// every copy of the sink, which the test can wait for.
class EventLog {
  public:
    AgentEventSink sink() {
        auto token = std::make_shared<Token>(shared_);
        return [shared = shared_, token](AgentEvent event) {
            std::lock_guard lock(shared->mutex);
            shared->events.push_back(std::move(event));
            shared->changed.notify_all();
        };
    }

    // The events once there are at least `count`; fails the test otherwise.
    std::vector<AgentEvent> wait_for(std::size_t count) {
        std::unique_lock lock(shared_->mutex);
        const bool got = shared_->changed.wait_for(
            lock, kPatience, [&] { return shared_->events.size() >= count || shared_->ended; });
        EXPECT_TRUE(got && shared_->events.size() >= count)
            << "waited for " << count << " events, have " << shared_->events.size();
        return shared_->events;
    }

    // Waits for the session (and its job-kill tasks) to end; every event.
    std::vector<AgentEvent> wait_ended() {
        std::unique_lock lock(shared_->mutex);
        EXPECT_TRUE(shared_->changed.wait_for(lock, kPatience, [&] { return shared_->ended; }))
            << "the session did not end";
        return shared_->events;
    }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<AgentEvent> events;
        bool ended = false;
    };
    struct Token {
        explicit Token(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
        ~Token() {
            std::lock_guard lock(shared->mutex);
            shared->ended = true;
            shared->changed.notify_all();
        }
        std::shared_ptr<Shared> shared;
    };

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

inline std::vector<std::string> kinds(const std::vector<AgentEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(kind(e));
    return out;
}

// The event as T; a test that meets another kind fails with an exception.
template <typename T>
const T& as(const AgentEvent& event) {
    if (!std::holds_alternative<T>(event.value))
        ADD_FAILURE() << "unexpected event " << kind(event);
    return std::get<T>(event.value);
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Waits until `ready()` holds, at most kPatience.
inline bool eventually(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

inline bool process_gone(int pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// One fake client, one session on it.
class SessionRun {
  public:
    explicit SessionRun(json scenario) : fake_(std::move(scenario)) {}

    SessionStart start_request() const {
        SessionStart start;
        start.binary = {
            orilo::testing::FakeOriloScenario::program(), {}, client::BinarySource::Settings};
        start.workdir = fake_.folder();
        start.extra_env = {fake_.environment()};
        start.log_path = log_path();
        return start;
    }

    void spawn(SessionStart start, SessionTimings timings = {}) {
        commands_ = spawn_agent_session(runtime_, std::move(start), events_.sink(), timings);
    }
    void spawn(SessionTimings timings = {}) { spawn(start_request(), timings); }

    void send(AgentCommand command) { EXPECT_TRUE(commands_.send(std::move(command))); }
    void prompt(std::string text) { send({AgentCommand::Prompt{std::move(text)}}); }
    void shutdown() { send({AgentCommand::Shutdown{}}); }
    void drop_handle() { commands_.reset(); }

    // Ends the session and returns every event it reported.
    std::vector<AgentEvent> finish() {
        shutdown();
        drop_handle();
        return events_.wait_ended();
    }

    EventLog& events() { return events_; }
    WorkerRuntime& runtime() { return runtime_; }
    const orilo::testing::FakeOriloScenario& fake() const { return fake_; }
    std::filesystem::path log_path() const { return fake_.folder() / "logs" / "orilo-acp.log"; }

    // The messages the fake read, parsed.
    std::vector<json> received() const {
        std::vector<json> out;
        for (const auto& line : fake_.received_lines())
            out.push_back(json::parse(line));
        return out;
    }
    std::vector<json> received(const std::string& method) const {
        std::vector<json> out;
        for (const auto& message : received())
            if (message.value("method", "") == method)
                out.push_back(message);
        return out;
    }
    // The first run's process id, once the fake has started.
    int pid() const {
        EXPECT_TRUE(eventually([&] { return !fake_.runs().empty(); }));
        return fake_.runs().at(0).at("pid").get<int>();
    }

  private:
    WorkerRuntime runtime_;
    orilo::testing::FakeOriloScenario fake_;
    EventLog events_;
    AgentCommandSender commands_;
};

}  // namespace orilo::acp::testing
