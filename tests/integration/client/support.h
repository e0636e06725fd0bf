#pragma once

// Running coroutines to their end, and copies of the fake client in temporary folders.

#include <asio.hpp>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fake_orilo_scenario.h"
#include "support/temp_dir.h"

namespace orilo::client::testing {

using namespace orilo::testing_support;

template <typename T>
T run_to_end(asio::awaitable<T> task) {
    asio::io_context context;
    std::optional<T> result;
    std::exception_ptr failure;
    asio::co_spawn(
        context, [&]() -> asio::awaitable<void> { result.emplace(co_await std::move(task)); },
        [&](std::exception_ptr error) { failure = error; });
    context.run();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void run_to_end(asio::awaitable<void> task) {
    asio::io_context context;
    std::exception_ptr failure;
    asio::co_spawn(context, std::move(task), [&](std::exception_ptr error) { failure = error; });
    context.run();
    if (failure)
        std::rethrow_exception(failure);
}

// A copy of fake-orilo named "orilo" in `folder`, reporting `version` when given.
inline std::filesystem::path fake_client(const std::filesystem::path& folder,
                                         std::optional<std::string> version = std::nullopt) {
    std::filesystem::create_directories(folder);
    auto program = folder / "orilo";
    std::filesystem::copy_file(FAKE_ORILO_PATH, program,
                               std::filesystem::copy_options::overwrite_existing);
    if (version)
        write_file(folder / "fake-orilo-version", *version + "\n");
    return program;
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            saved_ = old;
        set(value);
    }
    ~ScopedEnv() { set(saved_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> saved_;
};

// A scenario for every fake client the code under test starts: that code adds
// nothing of its own to the child's environment, so ours carries it.
class Scenario {
  public:
    explicit Scenario(const nlohmann::json& scenario)
        : fake_(scenario), env_("FAKE_ORILO_SCENARIO", fake_.scenario_path().string()) {}
    Scenario(std::initializer_list<nlohmann::detail::json_ref<nlohmann::json>> members)
        : Scenario(nlohmann::json(members)) {}

    // The "#start" headers (argv, cwd, env, pid), one per run.
    std::vector<nlohmann::json> runs() const { return fake_.runs(); }

  private:
    orilo::testing::FakeOriloScenario fake_;
    ScopedEnv env_;
};

}  // namespace orilo::client::testing
