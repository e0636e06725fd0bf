// A scripted stand-in for the terminal client; see README.md beside this file.

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this; it feeds the recorded environment and the one
// handed to spawned programs.
extern char** environ;

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// write may take only part of the text, so the loop goes on from where it stopped. An interrupted
// call is repeated; any other error drops the rest. Nothing is buffered here, so output leaves at
// once and in order.
void write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The newline is joined on first, so that a line and its end go out in one call unless the write
// is cut short.
void write_line(int fd, const std::string& text) {
    write_all(fd, text + "\n");
}

std::string compact(const json& value) {
    return value.dump();
}

// Gives -1 for anything but a hexadecimal digit, which from_hex takes as a separator.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes given as pairs of hexadecimal digits; anything between them is skipped.
std::string from_hex(const std::string& digits) {
    std::string bytes;
    // The first digit of a pair, or -1 between pairs. "4f 6B" gives two bytes, the first 4 * 16 +
    // 15 = 79; a last digit without a partner is dropped.
    int high = -1;
    for (char c : digits) {
        const int v = hex_digit(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return bytes;
}

// The link resolves to the running binary, so the folder is found whatever the working directory;
// if it cannot be read, the current folder serves.
fs::path own_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path();
}

// The first line of a file beside the program sets the version; a missing file or an empty first
// line gives the default.
std::string own_version() {
    std::ifstream file(own_folder() / "fake-orilo-version");
    std::string line;
    if (file && std::getline(file, line) && !line.empty())
        return line;
    return "1.0.0";
}

// An unset or empty variable means an empty scenario, so the built-in answers apply. A file that
// cannot be read or parsed ends the program with status 70 before any command runs.
json load_scenario() {
    const char* path = std::getenv("FAKE_ORILO_SCENARIO");
    if (!path || !*path)
        return json::object();
    std::ifstream file(path);
    if (!file) {
        write_line(2, std::string("fake-orilo: cannot read the scenario ") + path);
        std::exit(70);
    }
    try {
        return json::parse(file);
    } catch (const json::exception& e) {
        write_line(2, std::string("fake-orilo: bad scenario: ") + e.what());
        std::exit(70);
    }
}

// Runs one command as a list of scripted actions. For "acp" it also loops over standard input:
// read_message yields an object, dispatch picks its rule or built-in answer, and run_action
// carries out each step. An action may itself read and dispatch further messages while it waits,
// so these methods nest and share count_ and answers_.
class Fake {
  public:
    Fake(json scenario, std::vector<std::string> args)
        : scenario_(std::move(scenario)), args_(std::move(args)) {
        if (scenario_.contains("record")) {
            // Appending lets several runs share one record file.
            record_.open(scenario_["record"].get<std::string>(), std::ios::app | std::ios::binary);
        }
        session_id_ = scenario_.value("session_id", std::string("sess-1"));
        record_start();
    }

    int run() {
        // No arguments give an empty command, which ends as an unknown one with status 2.
        const std::string command = args_.empty() ? "" : args_[0];
        if (command == "--version")
            return run_command("version", {{{"stdout", "orilo code " + own_version()}}});
        if (command == "acp")
            return run_acp();
        if (command == "estado" || command == "login" || command == "salir") {
            return run_command(command, default_account_answer(command));
        }
        write_line(2, "fake-orilo: unknown command " + command);
        return 2;
    }

  private:
    void record_start() {
        if (!record_)
            return;
        json env = json::object();
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // Only the first "=" divides name and value, so "A=b=c" records "b=c" under "A".
            const auto eq = entry.find('=');
            if (eq != std::string::npos)
                env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        // JSON text cannot begin with "#", so the mark tells this header from the recorded input
        // lines.
        json header = {{"argv", args_},
                       {"cwd", fs::current_path().string()},
                       {"env", env},
                       {"pid", ::getpid()}};
        // One write per line, so that runs at the same time do not mix their lines.
        record_ << ("#start " + header.dump() + "\n") << std::flush;
    }

    // Starts at 1 because args_[0] is the command itself.
    bool has_json_flag() const {
        for (std::size_t i = 1; i < args_.size(); ++i)
            if (args_[i] == "--json")
                return true;
        return false;
    }

    // Without --json the answer is plain text and an exit with status 2; with it, each command
    // gets its own events, sent in list order.
    json default_account_answer(const std::string& command) const {
        if (!has_json_flag()) {
            return {{{"stdout", "orilo code: account commands print text here"}}, {{"exit", 2}}};
        }
        if (command == "estado") {
            return {{{"send",
                      {{"event", "session"},
                       {"logged_in", true},
                       {"email", "ada@example.com"},
                       {"orilo_url", "https://orilo.example"}}}},
                    {{"send",
                      {{"event", "status"},
                       {"plan", "Pro"},
                       {"message", "All good"},
                       {"month_pct", 12},
                       {"window_pct", 3},
                       {"week_pct", 7}}}}};
        }
        if (command == "login") {
            return {{{"send",
                      {{"event", "authorize_url"},
                       {"url", "https://orilo.example/authorize?code=fake"}}}},
                    {{"send", {{"event", "logged_in"}, {"email", "ada@example.com"}}}}};
        }
        return {{{"send", {{"event", "logged_out"}, {"message", "Signed out."}}}}};
    }

    // A scenario entry of this name replaces the whole default list. There is no request to
    // answer, hence the null id; the status is 0 unless an action exits first.
    int run_command(const std::string& name, const json& fallback) {
        run_actions(scenario_.contains(name) ? scenario_[name] : fallback, nullptr);
        return 0;
    }

    // ---- acp ----

    int run_acp() {
        acp_ = scenario_.value("acp", json::object());
        // Comes before the start actions, so that a SIGTERM arriving during them is already held
        // for the waiting thread.
        if (acp_.contains("sigterm"))
            handle_sigterm(acp_["sigterm"]);
        if (acp_.contains("start"))
            run_actions(acp_["start"], nullptr);
        json message;
        while (read_message(message))
            dispatch(message);
        return 0;
    }

    // Reads the next JSON object from standard input; handles the end of
    // input as the scenario says (and so does not return there unless...).
    bool read_message(json& message) {
        std::string line;
        for (;;) {
            if (!std::getline(std::cin, line)) {
                // Does not return: every policy for closed input ends the process or pauses for
                // good.
                stdin_closed();
                return false;
            }
            if (record_)
                record_ << (line + "\n") << std::flush;
            try {
                message = json::parse(line);
            } catch (const json::exception&) {
                // Lines that are not JSON are passed over, as are JSON values other than objects
                // below.
                continue;
            }
            if (message.is_object())
                return true;
        }
    }

    // SIGTERM runs the actions on a thread of their own, then the program exits with status 0.
    void handle_sigterm(json actions) {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        // Must precede the thread, which inherits the mask: sigwait needs the signal blocked, and
        // in a thread left unblocked SIGTERM would end the process before the actions ran.
        pthread_sigmask(SIG_BLOCK, &term, nullptr);
        std::thread([this, term, actions = std::move(actions)] {
            int got = 0;
            sigwait(&term, &got);
            run_actions(actions, nullptr);
            // Leaves without running destructors, since the main thread may still be using the
            // same objects.
            std::_Exit(0);
        }).detach();
    }

    // "ignore" keeps the process alive until a signal ends it; a list is run as actions before the
    // exit; anything else exits at once with status 0.
    [[noreturn]] void stdin_closed() {
        const json policy = acp_.value("stdin_closed", json("exit"));
        if (policy == "ignore") {
            for (;;)
                ::pause();
        }
        if (policy.is_array())
            run_actions(policy, nullptr);
        std::exit(0);
    }

    // A message without a method is an answer to one of the scenario's own requests: only its id
    // is kept, for an action that awaits it. One with a method but no id is a notification, which
    // runs its rule but gets no built-in answer.
    void dispatch(const json& message) {
        const bool has_method = message.contains("method") && message["method"].is_string();
        const bool has_id = message.contains("id") && !message["id"].is_null();
        if (!has_method) {
            if (has_id)
                answers_.push_back(message["id"]);
            return;
        }
        const std::string method = message["method"];
        const json* id = has_id ? &message["id"] : nullptr;
        // value returns a copy, which this reference keeps alive for the whole call, nested
        // dispatches included.
        const json& on = acp_.value("on", json::object());
        if (on.contains(method)) {
            const json& rule = on[method];
            // Counted before the actions run, so the same method arriving while they wait takes
            // the next list.
            const int n = count_[method]++;
            // A rule is one list of actions, or a list of such lists, one per call, with the last
            // repeated: with two lists, the sixth call has n = 5 and takes index 1.
            if (!rule.empty() && rule[0].is_array()) {
                run_actions(rule[std::min<std::size_t>(n, rule.size() - 1)], id);
            } else {
                run_actions(rule, id);
            }
            // A rule replaces the built-in answer entirely, so a request stays unanswered unless
            // one of the actions answers it.
            return;
        }
        if (!id)
            return;
        if (method == "initialize") {
            answer(*id,
                   {{"result", {{"agentCapabilities", json::object()}, {"protocolVersion", 1}}}});
        } else if (method == "session/new") {
            answer(*id, {{"result", {{"sessionId", session_id_}}}});
        } else if (method == "session/resume" || method == "orilo/job-kill") {
            answer(*id, {{"result", json::object()}});
        } else if (method == "session/prompt") {
            answer(*id, {{"result", {{"stopReason", "end_turn"}}}});
        } else {
            // -32601 is the JSON-RPC code for an unknown method.
            answer(*id,
                   {{"error", {{"code", -32601}, {"message", "method not found: " + method}}}});
        }
    }

    // Fills in only what the body lacks, so a scenario can answer with an id or protocol version
    // of its own.
    void answer(const json& id, json body) {
        if (!body.contains("id"))
            body["id"] = id;
        if (!body.contains("jsonrpc"))
            body["jsonrpc"] = "2.0";
        write_line(1, compact(body));
    }

    void run_actions(const json& actions, const json* id) {
        for (const json& action : actions)
            run_action(action, id);
    }

    // The first key matched in this chain decides, so an action with both "stdout" and "exit" only
    // prints. id is the request being answered, or null outside one.
    void run_action(const json& a, const json* id) {
        if (a.contains("result") || a.contains("error") || a.contains("answer")) {
            if (!id) {
                write_line(2, "fake-orilo: an answer action without a request");
                return;
            }
            if (a.contains("answer"))
                answer(*id, a["answer"]);
            else if (a.contains("result"))
                answer(*id, {{"result", a["result"]}});
            else
                answer(*id, {{"error", a["error"]}});
        } else if (a.contains("send")) {
            // Sent exactly as written, with no protocol fields added.
            write_line(1, compact(a["send"]));
        } else if (a.contains("notify")) {
            write_line(1, compact({{"jsonrpc", "2.0"},
                                   {"method", a["notify"]},
                                   {"params", a.value("params", json::object())}}));
        } else if (a.contains("update")) {
            write_line(
                1, compact({{"jsonrpc", "2.0"},
                            {"method", "session/update"},
                            {"params", {{"sessionId", session_id_}, {"update", a["update"]}}}}));
        } else if (a.contains("request")) {
            // The comparison with answers_ is by JSON value, so a number and a string with the
            // same digits are different ids.
            const json request_id = a.contains("id") ? a["id"] : json(next_request_id_++);
            write_line(1, compact({{"id", request_id},
                                   {"jsonrpc", "2.0"},
                                   {"method", a["request"]},
                                   {"params", a.value("params", json::object())}}));
            // Other messages are still dispatched during the wait, so their rules may run in the
            // middle of this script. Ids are never taken out of answers_, so a repeated id counts
            // as answered at once.
            if (a.value("await", false)) {
                json message;
                while (std::find(answers_.begin(), answers_.end(), request_id) == answers_.end()) {
                    if (!read_message(message))
                        return;
                    dispatch(message);
                }
            }
        } else if (a.contains("wait_for")) {
            const std::string method = a["wait_for"];
            json message;
            for (;;) {
                if (!read_message(message))
                    return;
                const bool match = message.value("method", json()) == method;
                // The awaited message is handled like any other before the script goes on, so its
                // answer precedes the next action's output.
                dispatch(message);
                if (match)
                    break;
            }
        } else if (a.contains("stdout")) {
            write_line(1, a["stdout"].get<std::string>());
        } else if (a.contains("stderr")) {
            write_line(2, a["stderr"].get<std::string>());
        } else if (a.contains("stderr_hex")) {
            write_all(2, from_hex(a["stderr_hex"].get<std::string>()));
        } else if (a.contains("sleep_ms")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(a["sleep_ms"].get<int>()));
        } else if (a.contains("wait_file")) {
            // A test's gate: the script goes on once the test has seen what it waited for.
            const fs::path gate = a["wait_file"].get<std::string>();
            // The wait ends after 30 s at the latest, and the script then goes on whether or not
            // the file exists.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!fs::exists(gate) && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (a.contains("stdout_raw")) {
            const std::string text = a["stdout_raw"].get<std::string>();
            const std::size_t times = a.value("times", std::size_t{1});
            std::string bytes;
            for (std::size_t i = 0; i < times; ++i) {
                bytes += text;
                // Writing out at 1 MiB keeps long outputs from being built whole in memory: 64
                // bytes repeated 20000 times go out as 1048576 bytes after 16384 rounds, then
                // 231424 at the end.
                if (bytes.size() >= (1 << 20)) {
                    write_all(1, bytes);
                    bytes.clear();
                }
            }
            write_all(1, bytes);
        } else if (a.contains("stdout_hex")) {
            write_all(1, from_hex(a["stdout_hex"].get<std::string>()));
        } else if (a.contains("write_file")) {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the next action; earlier contents are replaced.
            std::ofstream(a["write_file"].get<std::string>(), std::ios::binary)
                << a.value("text", std::string());
        } else if (a.contains("spawn")) {
            spawn(a["spawn"].get<std::vector<std::string>>());
        } else if (a.contains("exit")) {
            // Skips destructors and stream flushing; output goes straight to write and the record
            // is flushed at each line, so neither needs them.
            std::_Exit(a["exit"].get<int>());
        } else {
            write_line(2, "fake-orilo: unknown action " + compact(a));
        }
    }

    // Starts a program that is not waited for, with no signal blocked.
    static void spawn(std::vector<std::string> args) {
        if (args.empty())
            return;
        // The pointers refer into args, which must not change until the program has been started;
        // the list must end with a null pointer.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // A child inherits the signal mask, so without this empty one it would start with SIGTERM
        // blocked whenever handle_sigterm had run.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        pid_t pid = 0;
        // The result is an error number, 0 on success; the name is looked up in PATH.
        if (posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ) != 0)
            write_line(2, "fake-orilo: could not start " + args.front());
        posix_spawnattr_destroy(&attr);
    }

    json scenario_;
    // Filled by run_acp; for other commands it stays an empty object.
    json acp_ = json::object();
    std::vector<std::string> args_;
    std::ofstream record_;
    std::string session_id_;
    // Calls so far of each method that has a rule.
    std::map<std::string, int> count_;
    std::vector<json> answers_;
    std::uint64_t next_request_id_ = 1000;
};

}  // namespace

int main(int argc, char** argv) {
    // Lets cin buffer on its own; output bypasses the C and C++ streams, so their order does not
    // depend on the link.
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    Fake fake(load_scenario(), std::move(args));
    return fake.run();
}
