#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {

// One QGuiApplication for the whole test program, with the basic render loop so that frames
// can be counted on the test's own thread.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QSG_RENDER_LOOP", "basic");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[8] = "ui_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
