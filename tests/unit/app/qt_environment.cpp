#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "test_browser.h"

namespace {

// One QGuiApplication for the whole test program, and a BROWSER that only records.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QSG_RENDER_LOOP", "basic");
        const std::filesystem::path script = orilo::test::browser_script();
        std::filesystem::create_directories(script.parent_path());
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> "
                              << orilo::test::browser_log() << ".tmp\nmv "
                              << orilo::test::browser_log() << ".tmp " << orilo::test::browser_log()
                              << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("BROWSER", script.c_str(), 1);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[9] = "app_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
