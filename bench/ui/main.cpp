// ui-bench: the UI benchmark harness. Run it on an X server (or offscreen):
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/ui/ui-bench [startup] [cases [NAME...]]
//       [--runs N] [--conversations N] [--projects N] [--scene-graphs]
//       [--settle-ms MS] [--idle-ms MS] [--cases-dir DIR] [--shots DIR] [--json]
//
// startup: the time from starting a process to its first frame, its idle frames per second and
// its resident memory, for a bare Qt Quick window on the same stack (the baseline), the program
// with an empty data folder and the program with many conversations. cases: every case in
// bench/ui/cases (or the named ones), each in a process of its own. Without a command, both.
// Each measured window runs in a child process: `ui-bench --child ...`.

#include <unistd.h>

#include <QJsonDocument>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "children.h"
#include "many_conversations.h"

namespace fs = std::filesystem;

namespace orilo::bench {
namespace {

// Settings of the parent process, filled in by parse(). Until it ends, startup and cases both
// false means that no command was given.
struct Options {
    bool startup = false;
    bool cases = false;
    std::vector<std::string> case_names;
    int runs = 5;
    int conversations = 5000;
    int projects = 50;
    bool scene_graphs = false;
    bool json = false;
    fs::path shots;  // when set, a PNG per window once idle
    Timing timing;
    fs::path cases_dir = UI_BENCH_CASES;
};

// Status 2 tells bad arguments apart from a failed measurement, which gives 1.
int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "ui-bench: %s\nusage: ui-bench [startup] [cases [NAME...]] [--runs N] "
                 "[--conversations N] [--projects N] [--scene-graphs] [--settle-ms MS] "
                 "[--idle-ms MS] [--cases-dir DIR] [--shots DIR] [--json]\n",
                 problem.c_str());
    return 2;
}

// Accepts decimal numbers from 0 to 1,000,000 and leaves out unchanged on failure. For "12x"
// strtol stops at the x, so *end is not zero and the text is refused; a number too big for long is
// clamped and fails the range check. Null text stands for an option without its value.
bool parse_number(const char* text, int& out) {
    char* end = nullptr;
    const long value = text ? std::strtol(text, &end, 10) : 0;
    if (!text || *end || value < 0 || value > 1'000'000)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Goes once through the arguments and returns false at the first it cannot place. Plain words
// count as case names after "cases", also with options in between, until "startup" ends that:
// "cases a startup b" is refused at b.
bool parse(int argc, char** argv, Options& o) {
    bool in_cases = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // Moves i past the value, so the loop does not read it as an argument of its own. next was
        // taken before the step and still points to it.
        auto number = [&](int& out) {
            ++i;
            return parse_number(next, out);
        };
        if (arg == "startup") {
            o.startup = true;
            in_cases = false;
        } else if (arg == "cases") {
            o.cases = in_cases = true;
        } else if (arg == "--runs") {
            // Zero is refused because the start-up table needs at least one sample for its medians
            // and ranges.
            if (!number(o.runs) || o.runs == 0)
                return false;
        } else if (arg == "--conversations") {
            if (!number(o.conversations))
                return false;
        } else if (arg == "--projects") {
            if (!number(o.projects) || o.projects == 0)
                return false;
        } else if (arg == "--settle-ms") {
            if (!number(o.timing.settle_ms))
                return false;
        } else if (arg == "--idle-ms") {
            if (!number(o.timing.idle_ms) || o.timing.idle_ms == 0)
                return false;
        } else if (arg == "--cases-dir" && next) {
            // Without a value after it the option matches no branch but the last, which refuses
            // it. The same holds for --shots.
            o.cases_dir = argv[++i];
        } else if (arg == "--shots" && next) {
            o.shots = argv[++i];
        } else if (arg == "--scene-graphs") {
            o.scene_graphs = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (in_cases && !arg.starts_with("--")) {
            o.case_names.push_back(arg);
        } else {
            return false;
        }
    }
    if (!o.startup && !o.cases)
        o.startup = o.cases = true;
    return true;
}

// Where the runs keep their data folders, home and the terminal client.
struct Workspace {
    // The destructor deletes this folder with its contents, so pass a Workspace by reference: a
    // copy would remove the folder when it went out of scope.
    fs::path root;
    Environment env;

    Workspace() {
        char pattern[] = "/tmp/ui-bench-XXXXXX";
        // mkdtemp writes the name it made into pattern, which is therefore read only after the
        // call. If it fails, a fixed name in the temporary folder is used.
        root = mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path() / "ui-bench";
        fs::create_directories(root / "home");
        fs::create_directories(root / "bin");
        // Home and the XDG folders all point into root, so a measured program that follows them
        // stays out of the user's own settings and caches.
        env = {{"HOME", (root / "home").string()},
               {"XDG_DATA_HOME", (root / "home/.local/share").string()},
               {"XDG_CONFIG_HOME", (root / "home/.config").string()},
               {"XDG_CACHE_HOME", (root / "home/.cache").string()}};
        // The scripted terminal client answers the start-up checks: signed in.
        std::error_code ec;
        // A failed copy is reported but does not stop the run.
        fs::copy_file(FAKE_ORILO, root / "bin/orilo", ec);
        if (ec)
            std::fprintf(stderr, "ui-bench: no terminal client for the program (%s: %s)\n",
                         FAKE_ORILO, ec.message().c_str());
        const char* path = std::getenv("PATH");
        // The bin folder comes first, so a lookup of orilo finds the scripted client before an
        // installed one.
        env.push_back({"PATH", (root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")});
    }
    // Takes the error code so that a failed removal is ignored instead of thrown from a
    // destructor.
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// One row of the start-up table. The label is also the key of its summary, so two kinds must not
// share one. Entries in env are added after those of the workspace and replace them where the
// names match.
struct Kind {
    std::string label;
    std::vector<std::string> args;
    int conversations = -1;  // -1: not the program
    Environment env;
};

// The vectors get one sample per counted round, at the same index in each; scene_graph, delegates
// and items hold the values of the latest round. Once error is set, run_startup skips the kind in
// later rounds.
struct Summary {
    std::vector<double> first_frame_ms;
    std::vector<double> first_frame_cpu_ms;
    std::vector<double> content_frame_ms;
    std::vector<double> content_whole_frame_ms;
    std::vector<double> idle_fps;
    std::vector<double> rss_mib;
    std::string scene_graph;
    int delegates = 0;
    int items = 0;
    std::string error;
};

// A file name for a label: letters and digits, the rest as "-".
std::string slug(const std::string& label) {
    // Each character is replaced by itself, so "program, empty" becomes "program--empty". The cast
    // keeps isalnum defined for bytes above 127.
    std::string out;
    for (char c : label)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return out;
}

// Takes a copy because it sorts. With an even count it averages the middle two: 1, 2, 3 and 10
// give 2.5. Without values the result is not a number.
double median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Prints one compact object per line, so a reader can take the output line by line.
void print_json(const std::string& label, const QJsonObject& figures) {
    QJsonObject line = figures;
    line["label"] = QString::fromStdString(label);
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
}

// Runs one child and returns the given summary with its sample added, or with error set and no
// sample. It works on a copy, so the caller can still discard the result, as it does for the
// warm-up round.
Summary measure(const Kind& kind, int run_index, const Options& o, Workspace& ws, Summary summary) {
    Environment env = ws.env;
    env.insert(env.end(), kind.env.begin(), kind.env.end());
    if (kind.conversations >= 0) {
        // The kinds share the folder name within a round, so it is emptied first; otherwise a
        // program would start on data left by the one before.
        const fs::path data = ws.root / ("data-" + std::to_string(run_index));
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::create_directories(data);
        if (kind.conversations > 0) {
            // Written before run_child takes the start time, so making the data is not part of the
            // measured start.
            if (auto written = write_many_conversations(data, kind.conversations, o.projects);
                !written) {
                summary.error = written.error();
                return summary;
            }
        }
        env.push_back({"ORILO_DOZODUV_DATA_DIR", data.string()});
    }
    std::vector<std::string> args = kind.args;
    args.insert(args.end(), {"--settle-ms", std::to_string(o.timing.settle_ms), "--idle-ms",
                             std::to_string(o.timing.idle_ms)});
    // Index 0 is the warm-up round, so the image comes from the first counted one.
    if (!o.shots.empty() && run_index == 1)
        args.insert(args.end(), {"--shot", (o.shots / (slug(kind.label) + ".png")).string()});
    // All runs use the same result file, which works because they follow one another and run_child
    // removes it before each start.
    const ChildRun run = run_child(args, env, ws.root / "result.json", 300);
    // A child can exit with status 0 and still report an error among its figures; both cases end
    // here.
    if (!run.ok || run.figures.contains("error")) {
        summary.error = run.ok ? run.figures["error"].toString().toStdString() : run.error;
        return summary;
    }
    // The child reports a point on the monotonic clock, which processes on one machine share, so
    // the parent can subtract its own start time: started at 5,000,000,000 ns with the frame at
    // 5,250,000,000 ns gives 250 ms.
    const double first_frame_ms =
        (run.figures["first_frame_ns"].toDouble() - double(run.started_ns)) / 1e6;
    // Already a duration, not a point in time, so no start is subtracted.
    const double first_frame_cpu_ms = run.figures["first_frame_cpu_ns"].toDouble() / 1e6;
    const double content_frame_ms =
        (run.figures["content_frame_ns"].toDouble() - double(run.started_ns)) / 1e6;
    const double content_whole_frame_ms =
        (run.figures["content_whole_frame_ns"].toDouble() - double(run.started_ns)) / 1e6;
    if (o.json) {
        // The derived times go into a copy beside the child's raw figures. The warm-up round
        // prints its line too, as this comes before the caller drops its summary.
        QJsonObject figures = run.figures;
        figures["first_frame_ms"] = first_frame_ms;
        figures["first_frame_cpu_ms"] = first_frame_cpu_ms;
        figures["content_frame_ms"] = content_frame_ms;
        figures["content_whole_frame_ms"] = content_whole_frame_ms;
        print_json(kind.label, figures);
    }
    summary.first_frame_ms.push_back(first_frame_ms);
    summary.first_frame_cpu_ms.push_back(first_frame_cpu_ms);
    summary.content_frame_ms.push_back(content_frame_ms);
    summary.content_whole_frame_ms.push_back(content_whole_frame_ms);
    summary.idle_fps.push_back(run.figures["idle_fps"].toDouble());
    summary.rss_mib.push_back(run.figures["rss_kib"].toDouble() / 1024);
    summary.scene_graph = run.figures["scene_graph"].toString().toStdString();
    summary.delegates = run.figures["delegates"].toInt();
    summary.items = run.figures["items"].toInt();
    return summary;
}

int run_startup(const Options& o) {
    Workspace ws;
    const std::string many = std::to_string(o.conversations) + " conversations in " +
                             std::to_string(o.projects) + " projects";
    // The ratios at the end address the first three by index, so keep their order and append new
    // kinds after them.
    std::vector<Kind> kinds{
        {"bare Qt Quick window", {"bare", "--scene-graph", "auto"}, -1, {}},
        {"program, empty data folder", {"program"}, 0, {}},
        {"program, " + many, {"program"}, o.conversations, {}},
    };
    if (o.scene_graphs) {
        for (const char* graph : {"software", "gl", "gl-msaa"})
            kinds.push_back({std::string("bare Qt Quick window, ") + graph,
                             {"bare", "--scene-graph", graph},
                             -1,
                             {}});
        // Qt Quick reads this variable to choose its graphics backend, so the program needs no
        // option of its own for it.
        const Environment gl{{"QSG_RHI_BACKEND", "opengl"}};
        kinds.push_back({"program, empty data folder, gl-msaa", {"program"}, 0, gl});
        kinds.push_back({"program, " + many + ", gl-msaa", {"program"}, o.conversations, gl});
    }
    std::map<std::string, Summary> summaries;
    // One round first to warm the caches, not counted; then the kinds take turns.
    for (int round = -1; round < o.runs; ++round) {
        for (const Kind& kind : kinds) {
            // The first access creates an empty summary. The reference stays valid while others
            // are added, since std::map does not move its elements.
            Summary& summary = summaries[kind.label];
            if (!summary.error.empty())
                continue;
            Summary measured = measure(kind, round + 1, o, ws, summary);
            // The samples of the warm-up are dropped but its error is kept, so a kind that cannot
            // run is tried once and not in each round.
            if (round >= 0 || !measured.error.empty())
                summary = std::move(measured);
        }
    }
    std::printf(
        "Start-up to the first frame (median of %d runs, fastest-slowest) and the process's CPU "
        "time until then, to the first frame showing the content (through the sign-in layer as it "
        "fades) and to the first without that layer, frames per second when idle, resident "
        "memory:\n",
        o.runs);
    std::printf("  %-52s %20s %8s %9s %9s %9s %9s %10s %s\n", "", "first frame", "CPU", "content",
                "uncovered", "idle fps", "RSS", "delegates", "scene graph");
    for (const Kind& kind : kinds) {
        const Summary& s = summaries[kind.label];
        if (!s.error.empty()) {
            std::printf("  %-52s failed: %s\n", kind.label.c_str(), s.error.c_str());
            continue;
        }
        char range[64];
        // A kind without an error has one sample per counted round, and parse() refuses zero runs,
        // so both iterators point to a value. Samples of 210, 200 and 260 print as "210 ms
        // (200-260)".
        std::snprintf(range, sizeof range, "%.0f ms (%.0f-%.0f)", median(s.first_frame_ms),
                      *std::min_element(s.first_frame_ms.begin(), s.first_frame_ms.end()),
                      *std::max_element(s.first_frame_ms.begin(), s.first_frame_ms.end()));
        std::printf("  %-52s %20s %5.0f ms %6.0f ms %6.0f ms %9.1f %5.0f MiB %10d %s\n",
                    kind.label.c_str(), range, median(s.first_frame_cpu_ms),
                    median(s.content_frame_ms), median(s.content_whole_frame_ms),
                    median(s.idle_fps), median(s.rss_mib), s.delegates, s.scene_graph.c_str());
    }
    // The member pointer picks which samples to compare, and a pair with a failed kind is left
    // out. Medians of 300 and 120 print as 2.50×, meaning that a takes two and a half times as
    // much as b.
    auto ratio = [&](const char* what, const Kind& a, const Kind& b, auto field) {
        const Summary& x = summaries[a.label];
        const Summary& y = summaries[b.label];
        if (x.error.empty() && y.error.empty())
            std::printf("  %-16s %s / %s: %.2f×\n", what, a.label.c_str(), b.label.c_str(),
                        median(x.*field) / median(y.*field));
    };
    std::printf("Ratios of the medians:\n");
    ratio("first frame", kinds[1], kinds[0], &Summary::first_frame_ms);
    ratio("first frame", kinds[2], kinds[1], &Summary::first_frame_ms);
    ratio("CPU to it", kinds[1], kinds[0], &Summary::first_frame_cpu_ms);
    ratio("CPU to it", kinds[2], kinds[1], &Summary::first_frame_cpu_ms);
    ratio("memory", kinds[2], kinds[1], &Summary::rss_mib);
    return 0;
}

// Names are compared without the .qml ending, and no names means every case. A folder that cannot
// be read gives an empty list through the error code, which run_cases reports. Sorting is needed
// because directory order is unspecified.
std::vector<fs::path> case_files(const Options& o) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(o.cases_dir, ec)) {
        if (entry.path().extension() != ".qml")
            continue;
        const std::string name = entry.path().stem().string();
        if (o.case_names.empty() ||
            std::find(o.case_names.begin(), o.case_names.end(), name) != o.case_names.end())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs each case once in its own child, without a warm-up round. A failed case sets the status to
// 1 but does not keep the later ones from running.
int run_cases(const Options& o) {
    Workspace ws;
    const std::vector<fs::path> files = case_files(o);
    if (files.empty()) {
        std::fprintf(stderr, "ui-bench: no cases in %s\n", o.cases_dir.c_str());
        return 1;
    }
    int status = 0;
    std::printf("Cases (ms; change-to-frame and frame-interval as p50/p95/max):\n");
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        std::vector<std::string> args{"case",        file.string(),
                                      "--settle-ms", std::to_string(o.timing.settle_ms),
                                      "--idle-ms",   std::to_string(o.timing.idle_ms)};
        if (!o.shots.empty())
            args.insert(args.end(), {"--shot", (o.shots / (name + ".png")).string()});
        const ChildRun run = run_child(args, ws.env, ws.root / "result.json", 600);
        if (!run.ok) {
            std::printf("  %s: failed: %s\n", name.c_str(), run.error.c_str());
            status = 1;
            continue;
        }
        const QJsonObject& f = run.figures;
        if (o.json)
            print_json(name, f);
        // Builds three keys from one prefix: "update_call" reads update_call_p50_ms,
        // update_call_p95_ms and update_call_max_ms. A missing figure reads as 0.
        auto spread = [&](const char* key) {
            const QString k = QString::fromLatin1(key);
            char text[64];
            std::snprintf(text, sizeof text, "%.1f/%.1f/%.1f", f[k + "_p50_ms"].toDouble(),
                          f[k + "_p95_ms"].toDouble(), f[k + "_max_ms"].toDouble());
            return std::string(text);
        };
        std::printf("  %s\n", name.c_str());
        std::printf(
            "    first frame %.1f; delegates %d (items %d) loaded, %d (items %d) after "
            "the updates\n",
            f["first_frame_ms"].toDouble(), f["loaded_delegates"].toInt(),
            f["loaded_items"].toInt(), f["delegates"].toInt(), f["items"].toInt());
        // The child did write figures here, so the lines above and below are printed as well, but
        // the case still counts as failed.
        if (f.contains("error")) {
            std::printf("    failed: %s\n", qUtf8Printable(f["error"].toString()));
            status = 1;
        } else if (f["updates"].toInt() > 0) {
            // The strings from spread() are temporaries that live until the printf call ends, so
            // their c_str() pointers are valid within it.
            std::printf(
                "    %d updates: each %s, change-to-frame %s, frame interval %s, %.1f fps\n",
                f["updates"].toInt(), spread("update_call").c_str(),
                spread("change_to_frame").c_str(), spread("frame_interval").c_str(),
                f["stream_fps"].toDouble());
        }
        std::printf("    idle %.1f fps; RSS %.0f MiB; %d QML warnings\n", f["idle_fps"].toDouble(),
                    f["rss_kib"].toDouble() / 1024, f["qml_warnings"].toInt());
    }
    return status;
}

// Reads the command line that run_child builds, with the kind in argv[2] and the rest after it. An
// option added to the arguments in measure() or run_cases() must be accepted here too, or the
// child ends with status 2.
int child_main(int argc, char** argv) {
    // ui-bench --child (bare|program|case FILE) [--scene-graph G] [--settle-ms] [--idle-ms]
    //          --result FILE
    if (argc < 3)
        return 2;
    const std::string kind = argv[2];
    ChildOptions options;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // Every option here takes a value, so one check covers them all and the branches below can
        // read the next argument without testing it.
        if (!next && arg.starts_with("--"))
            return 2;
        if (arg == "--result")
            options.result = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--shot")
            options.shot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--scene-graph")
            options.scene_graph = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--settle-ms")
            parse_number(argv[++i], options.timing.settle_ms);
        else if (arg == "--idle-ms")
            parse_number(argv[++i], options.timing.idle_ms);
        else if (kind == "case" && options.case_file.isEmpty())
            options.case_file = QString::fromLocal8Bit(argv[i]);
        else
            return 2;
    }
    // Without a result file the parent would have no figures to read, so this is refused before a
    // window is opened.
    if (options.result.isEmpty())
        return 2;
    if (kind == "bare")
        return run_bare_window(argc, argv, options);
    if (kind == "program")
        return run_whole_program(argc, argv, options);
    if (kind == "case" && !options.case_file.isEmpty())
        return run_case(argc, argv, options);
    return 2;
}

}  // namespace
}  // namespace orilo::bench

int main(int argc, char** argv) {
    using namespace orilo::bench;
    // Checked before parse(), which does not know --child. A child also skips the display set-up
    // below, since it inherits the parent's environment.
    if (argc > 1 && std::string(argv[1]) == "--child")
        return child_main(argc, argv);
    Options options;
    if (!parse(argc, argv, options))
        return usage("bad arguments");
    // The parent opens no window itself. It sets the platform in its own environment, from which
    // run_child builds that of each child.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "ui-bench: no display; measuring offscreen\n");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!options.shots.empty()) {
        std::error_code ec;
        fs::create_directories(options.shots, ec);
        // Made absolute so that the path handed to a child does not depend on a working directory.
        options.shots = fs::absolute(options.shots, ec);
    }
    // The results are combined with a bitwise or, so the cases run even if start-up failed, and a
    // failure in either part remains in the exit status.
    int status = 0;
    if (options.startup)
        status |= run_startup(options);
    if (options.cases)
        status |= run_cases(options);
    return status;
}
