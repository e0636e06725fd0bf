/*
 * Asks for a folder where no dialog can be opened and checks, in English and in Spanish, that a
 * note in the window is the only effect. A private session bus and a PATH with just an empty
 * folder are set up first; the test then starts the app on sample data, asks for a folder and
 * compares the saved state and the file names with those from before.
 */
#include <stdlib.h>

#include <memory>

#include "app_fixture.h"
#include "support/private_session_bus.h"
#include "support/qt_app_environment.h"

namespace orilo::app {
namespace {

// Filled by the callback given to the environment below; SetUp fails the test when it is still
// null or has no address.
std::unique_ptr<testing_support::PrivateSessionBus> bus;

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new testing_support::QtAppEnvironment(
        "folder_dialog", [] { bus = std::make_unique<testing_support::PrivateSessionBus>(); }));

// A session bus on which no portal answers, and no zenity on PATH.
class NoFolderDialog : public testing::AppFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus && !bus->address().empty()) << "no dbus-daemon";
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        path_before = ::getenv("PATH") ? ::getenv("PATH") : "";
        ::setenv("PATH", temp.folder("empty-bin").c_str(), 1);
    }
    void TearDown() override {
        // The test drops the app at the end of each round, so one is left here only when a round
        // stopped early.
        if (app_)
            app().poster().set_loop_running(false);
        ::setenv("PATH", path_before.c_str(), 1);
        AppFixture::TearDown();
    }
    std::string path_before;
};

TEST_F(NoFolderDialog, ChoosingAFolderEndsWithANoteAndNothingElse) {
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        AppData data = sample();
        data.settings.language = language;
        data.conversations[1].workdir = temp.folder("recent").string();
        start(std::move(data));
        app().poster().set_loop_running(true);
        // Read after the start, so that whatever starting writes belongs to the baseline.
        const std::string state_before = testing_support::read_file(data_dir / "state.json");
        const std::vector<std::string> files_before = testing_support::names_in(data_dir);

        app().workspace().choose_folder();
        ASSERT_TRUE(wait_for([&] { return !window_.workdir_error().isEmpty(); }));
        EXPECT_EQ(window_.workdir_error().toStdString(),
                  std::string(language) == "en"
                      ? "No folder dialog could be opened. Type the folder's path above."
                      : "No se pudo abrir ningún diálogo de carpetas. Escribe arriba la ruta de "
                        "la carpeta.");
        EXPECT_EQ(conversation("c1").workdir, std::nullopt);
        EXPECT_EQ(store().data.settings.selected_conversation, "c1");
        EXPECT_FALSE(window_.selected_has_workdir());
        EXPECT_EQ(testing_support::read_file(data_dir / "state.json"), state_before);
        EXPECT_EQ(testing_support::names_in(data_dir), files_before);
        app().poster().set_loop_running(false);
        // Both the slot and app_ are cleared before the data folder is removed, so the next
        // language starts with neither the old app nor its files.
        App::slot().reset();
        app_.reset();
        std::filesystem::remove_all(data_dir);
    }
}

}  // namespace
}  // namespace orilo::app
