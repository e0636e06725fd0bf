/*
 * Builds the addresses of the service's pages and hands an address to a browser program. open_url
 * checks the scheme, splits BROWSER into words, puts the address last, resolves the program and
 * passes all of it to spawn_detached. That function forks twice and hears back over a pipe, so the
 * caller learns whether the program could be executed, not whether it showed the page.
 */
#include "client/web.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "client/paths.h"
#include "client/site.h"
#include "client/text.h"
#include "store/data_dir.h"
#include "store/text.h"

extern char** environ;

namespace orilo::client {
namespace {

// A directory can pass the X_OK test too, hence the check for a regular file. stat follows links,
// so a link to a program counts.
bool is_executable_file(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The program's path as execvp would find it; resolved before forking.
std::optional<std::string> resolve_program(const std::string& name) {
    // As with execvp, a name with a slash skips the search. It is not checked here; a wrong one
    // shows up when execve fails.
    if (name.find('/') != std::string::npos)
        return name;
    const std::string path_value =
        process_environment().variable("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    if (auto found = search_path(name, path_value, is_executable_file))
        return found->string();
    return std::nullopt;
}

// Runs `argv` in a grandchild with null standard streams and reaps the
// intermediate child at once, so the browser outlives us and leaves no zombie.
bool spawn_detached(const std::string& program, const std::vector<std::string>& words) {
    // Built before the fork, because allocating memory in the child is not async-signal-safe. The
    // pointers refer to the strings in `words`, which must stay unchanged until execve.
    std::vector<char*> argv;
    for (const auto& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0)
        return false;
    // Close-on-exec makes the pipe a signal of success: a working execve closes the last write end
    // and the parent reads end of file, while a failed one sends its errno.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(null_fd);
        return false;
    }
    pid_t middle = ::fork();
    if (middle < 0) {
        ::close(null_fd);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        pid_t browser = ::fork();
        if (browser != 0)
            ::_exit(browser < 0 ? 1 : 0);
        // Blocked and ignored signals survive execve, so the mask and SIGPIPE are set back for the
        // browser.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &dfl, nullptr);
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::dup2(null_fd, 2);
        ::execve(program.c_str(), argv.data(), environ);
        int error = errno;
        [[maybe_unused]] auto written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(null_fd);
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The parent closed its own write end above; with it open, this read would not see end of
    // file. It blocks until the grandchild has executed the program or exited.
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // Both tests are needed: when the second fork fails, nothing is written and the pipe alone
    // would look like success.
    bool middle_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return middle_ok && got == 0;
}

}  // namespace

std::string service_base(std::string_view orilo_url) {
    auto base = text::trim(orilo_url);
    // A value of slashes alone ends up empty and gives the default site as well.
    while (base.ends_with('/'))
        base.remove_suffix(1);
    if (base.empty())
        return site_url();
    return std::string(base);
}

std::string usage_page_url(std::string_view orilo_url, std::string_view language) {
    return service_base(orilo_url) + (language == "es" ? "/uso" : "/en/usage");
}

bool is_web_url(std::string_view text) {
    auto lower = ascii_lower(text::trim(text));
    return lower.starts_with("https://") || lower.starts_with("http://") ||
           lower.starts_with("mailto:");
}

bool open_url(std::string_view address) {
    // Every caller goes through this check: the address comes from the client or an answer.
    if (!is_web_url(address))
        return false;
    auto browser = process_environment().variable("BROWSER").value_or("");
    if (!text::is_valid_utf8(browser))
        browser.clear();
    // No shell takes part: "viewer --new" becomes two words, quotes have no special meaning, and
    // the address stays one argument whatever characters it holds.
    std::vector<std::string> words;
    for (auto word : text::split_white_space(browser))
        words.emplace_back(word);
    if (words.empty())
        words.emplace_back("xdg-open");
    words.emplace_back(address);
    auto program = resolve_program(words.front());
    if (!program)
        return false;
    return spawn_detached(*program, words);
}

}  // namespace orilo::client
