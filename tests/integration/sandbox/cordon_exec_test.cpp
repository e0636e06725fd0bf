// cordon-exec on this machine's real kernel.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the program did not exit by itself, for example because a signal
// killed it.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that can't be opened reads as an empty string, not as an error.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the program with only standard input, output and error open, so whatever else the
// command sees came from the launcher.
Finished run(const std::string& program, const std::vector<std::string>& args,
             const fs::path& scratch) {
    // Files instead of pipes, so that long output can't block the child while the parent sits in
    // waitpid. Every run in the same folder truncates them, so they are read back before
    // returning.
    const fs::path out_path = scratch / "stdout";
    const fs::path err_path = scratch / "stderr";
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which therefore must not change or move until
    // execv. Building the list before the fork also leaves the child nothing to allocate.
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        // The child leaves through _exit, so it does not flush stdio buffers inherited from the
        // test. It uses 126 for failed redirection and 127 for a failed execv, which keeps both
        // apart from the 125 the tests expect of the launcher.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0) {
            _exit(126);
        }
        // Closes everything from 3 up, including the descriptors just duplicated onto 0, 1 and 2
        // and any that the test process had open.
        close_range(3, ~0U, 0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Finished result;
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.out = read_text(out_path);
    result.err = read_text(err_path);
    return result;
}

// The Landlock ABI version as the kernel reports it to this test, negative without Landlock.
long kernel_abi() {
    // With null attributes, size 0 and the version flag, the call only reports the ABI number and
    // creates no ruleset, so there is no descriptor to close.
    return syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U);
}

class CordonExec : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char pattern[] = "/tmp/cordon-exec-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        work_ = scratch_ / "work";
        fs::create_directory(work_);
        const Finished probe = launch({"--probe"});
        // Skip only when the kernel itself has no Landlock: a launcher that fails on a kernel
        // that has it is a fault, not a reason to skip.
        if (probe.status != 0 && kernel_abi() < 0) {
            // Skipping in SetUp keeps the test body from running, though TearDown still removes
            // the folder.
            GTEST_SKIP() << "Landlock is not enforced here: " << probe.err;
        }
        ASSERT_EQ(probe.status, 0)
            << "the kernel has Landlock, yet the probe failed: " << probe.err;
    }
    void TearDown() override { fs::remove_all(scratch_); }

    Finished launch(const std::vector<std::string>& args) {
        return run(CORDON_EXEC, args, scratch_);
    }

    fs::path scratch_;
    fs::path work_;  // the folder the commands try to write into
};

TEST_F(CordonExec, ProbeReportsWhatTheKernelsAbiImplies) {
    const long abi = kernel_abi();
    ASSERT_GT(abi, 0);
    const Finished probe = launch({"--probe"});
    EXPECT_EQ(probe.status, 0);
    // ABI 5 is the boundary: a kernel reporting 4 must give the "partially" line, one reporting 5
    // or 6 the "fully" line.
    EXPECT_EQ(probe.out, abi >= 5 ? "landlock: fully enforced\n"
                                  : "landlock: partially enforced (older ABI)\n");
    EXPECT_EQ(probe.err, "");
}

TEST_F(CordonExec, WritesOnlyWhereAReadWritePathAllows) {
    const std::string target = (work_ / "written").string();
    const std::string script = "echo hello > " + target;

    // The same script runs twice and only the --rw rule differs, so the rule alone accounts for
    // the different outcome. Here the target must not even be created.
    const Finished read_only = launch({"--ro", "/", "--", "sh", "-c", script});
    EXPECT_NE(read_only.status, 0);
    EXPECT_NE(read_only.err.find("Permission denied"), std::string::npos) << read_only.err;
    EXPECT_FALSE(fs::exists(target));

    const Finished read_write =
        launch({"--ro", "/", "--rw", work_.string(), "--", "sh", "-c", script});
    EXPECT_EQ(read_write.status, 0) << read_write.err;
    EXPECT_EQ(read_write.err, "");
    EXPECT_EQ(read_text(target), "hello\n");
}

// Landlock denies any access it handles unless a rule grants it, so with no rules the launcher
// can't execute the command and reports its own failure with 125.
TEST_F(CordonExec, WithoutRulesEvenExecIsRefused) {
    const Finished result = launch({"--", "/bin/true"});
    EXPECT_EQ(result.status, 125);
    EXPECT_EQ(result.err, "cordon-exec: exec failed: Permission denied\n");
}

TEST_F(CordonExec, TheCommandsOwnStatusPassesThrough) {
    // 125 is also the launcher's own failure status; the empty standard error shows that this one
    // came from the command.
    for (const int status : {0, 7, 125}) {
        const Finished result =
            launch({"--ro", "/", "--", "/bin/sh", "-c", "exit " + std::to_string(status)});
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.err, "") << "the launcher said something for status " << status;
    }
}

TEST_F(CordonExec, NoDescriptorOfTheLauncherReachesTheCommand) {
    const fs::path file = work_ / "file";
    std::ofstream(file) << "x";
    // The rules cover folders and a single file, since every rule path is something the launcher
    // has to open and could leave open.
    const Finished result = launch({"--ro", "/", "--ro", "/etc", "--rw", work_.string(), "--rw",
                                    file.string(), "--", FD_REPORT});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> descriptors;
    // The number is read up to the space and getline takes the rest, so a target with spaces in it
    // stays on its line.
    for (std::string number, target; lines >> number && std::getline(lines, target);) {
        descriptors.push_back(number);
    }
    EXPECT_EQ(descriptors, (std::vector<std::string>{"0", "1", "2"})) << result.out;
}

TEST_F(CordonExec, AMissingReadOnlyPathIsReportedBeforeAnyReadWritePath) {
    const std::string missing_rw = (work_ / "missing-rw").string();
    const std::string missing_ro = (work_ / "missing-ro").string();
    // The read-write path comes first on the command line, yet the error must name the read-only
    // one, so the order of the arguments does not decide which is opened first.
    const Finished result = launch({"--rw", missing_rw, "--ro", missing_ro, "--", "/bin/true"});
    EXPECT_EQ(result.status, 125);
    EXPECT_EQ(result.err, "cordon-exec: cannot open rule path: " + missing_ro +
                              ": No such file or directory\n");
}

TEST(CordonExecBinary, IsStaticallyLinked) {
    // With -L, file looks at what a symbolic link points to instead of describing the link.
    const std::string command = std::string("file -L ") + CORDON_EXEC;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[512];
    // fgets returns at most 511 characters at a time, so a longer report is put together from
    // pieces.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        report += buffer;
    }
    // pclose gives the command's wait status, so the test also fails here when file is not
    // installed.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_NE(report.find("statically linked"), std::string::npos) << report;
}

}  // namespace
