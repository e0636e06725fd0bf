#pragma once

// One QGuiApplication for a whole test program, with the basic render loop so that frames
// can be counted on the test's own thread.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace orilo::testing_support {

// Before the application is made: the offscreen platform gets a screen of 1920 by 1200.
inline void use_a_desktop_screen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) == "offscreen")
        ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORILO_TEST_SCREEN_CONFIG, 1);
}

class QtAppEnvironment : public ::testing::Environment {
  public:
    // `prepare` runs before the application is made: for what Qt reads when it starts.
    explicit QtAppEnvironment(std::string name, std::function<void()> prepare = {})
        : name_(std::move(name)), prepare_(std::move(prepare)) {}

    void SetUp() override {
        if (prepare_)
            prepare_();
        qputenv("QSG_RENDER_LOOP", "basic");
        argv_[0] = name_.data();
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::string name_;
    std::function<void()> prepare_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace orilo::testing_support
