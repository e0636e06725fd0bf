/*
 * Starts this executable again with --child before the given arguments and turns the outcome into
 * a ChildRun. The result file is removed before the start, so that figures left by an earlier run
 * are not read as new ones, and it is read only after an exit status of zero. Failures set error
 * and return with ok still false.
 */
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "measures.h"

extern char** environ;

namespace orilo::bench {

namespace {

// The map keeps one value per name and the last one written wins: with HOME=/a inherited and
// HOME=/b in the overlay, the child gets only HOME=/b. Within the overlay, too, a later entry
// replaces an earlier one.
std::vector<std::string> merged_environment(const Environment& overlay) {
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Split at the first sign only, so A=b=c gives the name A and the value b=c.
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : overlay)
        values[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : values)
        out.push_back(name + "=" + value);
    return out;
}

// The pointers lead into the strings' own buffers, so the vector must stay alive and unchanged
// until the spawn is done. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildRun run_child(const std::vector<std::string>& args, const Environment& env,
                   const std::filesystem::path& result_file, int limit_s) {
    ChildRun run;
    std::error_code ec;
    std::filesystem::remove(result_file, ec);
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        run.error = "cannot find this program: " + ec.message();
        return run;
    }
    std::vector<std::string> argv{self.string(), "--child"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--result");
    argv.push_back(result_file.string());
    std::vector<std::string> envp = merged_environment(env);
    std::vector<char*> argv_ptrs = pointers(argv);
    std::vector<char*> envp_ptrs = pointers(envp);

    pid_t pid = -1;
    run.started_ns = monotonic_ns();
    // posix_spawn returns the error number instead of setting errno.
    const int spawned =
        posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, argv_ptrs.data(), envp_ptrs.data());
    if (spawned != 0) {
        run.error = std::string("cannot start the child: ") + std::strerror(spawned);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, which lets the loop check the deadline between
        // polls.
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR) {
            run.error = std::string("waitpid: ") + std::strerror(errno);
            return run;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child, which would otherwise remain as a zombie.
            waitpid(pid, &status, 0);
            run.error = "no result within " + std::to_string(limit_s) + " s";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = WIFEXITED(status)
                        ? "the child exited with status " + std::to_string(WEXITSTATUS(status))
                        : "the child died of signal " + std::to_string(WTERMSIG(status));
        return run;
    }
    QFile file(QString::fromStdString(result_file.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        run.error = "the child wrote no figures";
        return run;
    }
    // Malformed JSON gives an empty object, so the check below covers it too.
    run.figures = QJsonDocument::fromJson(file.readAll()).object();
    run.ok = !run.figures.isEmpty();
    if (!run.ok)
        run.error = "the child's figures cannot be read";
    return run;
}

}  // namespace orilo::bench
