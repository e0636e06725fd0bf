#pragma once

// Test side of fake-orilo: a temporary folder holding a scenario file and the
// record the fake writes. Tests add `environment()` to the child's environment.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace orilo::testing {

class FakeOriloScenario {
  public:
    explicit FakeOriloScenario(nlohmann::json scenario = nlohmann::json::object()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fake-orilo-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        if (!scenario.contains("record"))
            scenario["record"] = record_path().string();
        std::ofstream(scenario_path()) << scenario.dump(2);
    }
    ~FakeOriloScenario() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FakeOriloScenario(const FakeOriloScenario&) = delete;
    FakeOriloScenario& operator=(const FakeOriloScenario&) = delete;

    static std::filesystem::path program() { return FAKE_ORILO_PATH; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path scenario_path() const { return folder_ / "scenario.json"; }
    std::filesystem::path record_path() const { return folder_ / "record.log"; }

    std::pair<std::string, std::string> environment() const {
        return {"FAKE_ORILO_SCENARIO", scenario_path().string()};
    }

    // Lines the fake read from its standard input, in order, across its runs.
    std::vector<std::string> received_lines() const { return record(false); }
    // The "#start" headers (argv, cwd, env, pid), one per run.
    std::vector<nlohmann::json> runs() const {
        std::vector<nlohmann::json> out;
        for (const auto& line : record(true))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

  private:
    std::vector<std::string> record(bool headers) const {
        static const std::string kStart = "#start ";
        std::vector<std::string> out;
        std::ifstream file(record_path());
        std::string line;
        while (std::getline(file, line)) {
            const bool header = line.starts_with(kStart);
            if (header == headers)
                out.push_back(header ? line.substr(kStart.size()) : line);
        }
        return out;
    }

    std::filesystem::path folder_;
};

// A line the fake writes for an account subcommand.
inline nlohmann::json sent(nlohmann::json event) {
    return {{"send", std::move(event)}};
}

// The account's session as `orilo` reports it: signed in as ada@example.com, or signed out.
inline nlohmann::json session(bool logged_in) {
    return sent({{"event", "session"},
                 {"logged_in", logged_in},
                 {"email", logged_in ? "ada@example.com" : ""},
                 {"orilo_url", "https://orilo.example"}});
}

}  // namespace orilo::testing
