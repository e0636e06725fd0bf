// The main window's own elements as Qt's accessibility bridge reports them:
// roles, names in both languages, and press actions that run the click.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <string>
#include <vector>

#include "support/wait_until.h"
#include "ui/main_window.h"

namespace orilo::ui {
namespace {

// Holds the one QGuiApplication for the whole run, since Qt windows need it to exist first. It is
// created in SetUp rather than during static initialization, and destroyed in TearDown while its
// arguments are still alive.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    // QGuiApplication takes argc by reference and keeps using argv, so both are members declared
    // before app_ and outlive it.
    int argc_ = 1;
    char name_[16] = "a11y_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// pointer, so nothing here deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Gives each test a fresh, shown window whose callbacks are replaced by recorders. A test clears
// raised, performs an action and then compares the names collected.
class WindowAccessibility : public ::testing::Test {
  protected:
    void SetUp() override {
        auto created = MainWindow::create();
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window = std::move(created).value();
        // Reduced motion and the dark theme are set before the window is shown; the "Light theme"
        // label expected of the theme button depends on the dark one.
        window->theme()->write_reduced_motion(true);
        window->theme()->write_dark(true);
        window->write_account_state(4);
        window->write_path_hint_visible(true);
        window->write_path_hint_title(QStringLiteral("Title of the hint"));
        window->write_path_hint_text(QStringLiteral("Text of the hint"));
        // Installs a handler on every callback that visit passes, whatever its parameters, which
        // appends the callback's name. An unexpected callback therefore shows up in raised as well
        // as the expected one.
        window->callbacks().visit([this](const char* name, auto& callback) {
            callback.install([this, name](auto...) { raised.push_back(name); });
        });
        window->window()->show();
        // Content may not be ready when show returns, and the tests look items up by name straight
        // away, so SetUp waits for it.
        ASSERT_TRUE(testing_support::wait_until([this] { return window->content_ready(); }));
    }

    // Finds an item by its object name and returns its accessibility interface. A missing item is
    // reported as a failure and gives nullptr, because a fatal assertion cannot be used in a
    // function that returns a value. Qt owns the interface, so callers must not delete it.
    QAccessibleInterface* element(const char* name) {
        auto* item = window->window()->findChild<QQuickItem*>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    std::unique_ptr<MainWindow> window;
    std::vector<std::string> raised;
};

// One expected element. For a button, a null press means that pressing it must raise no callback;
// for other roles the field is not read.
struct Element {
    const char* name;
    QAccessible::Role role;
    const char* english;
    const char* spanish;
    const char* press;  // the callback a press raises, or nullptr
};

const Element elements[] = {
    {"brand_logo", QAccessible::Graphic, "Orilo", "Orilo", nullptr},
    {"brand_name", QAccessible::StaticText, "Orilo", "Orilo", nullptr},
    {"new_conversation_button", QAccessible::Button, "New conversation", "Nueva conversación",
     "new_conversation"},
    {"projects_caption", QAccessible::StaticText, "PROJECTS", "PROYECTOS", nullptr},
    {"add_project_button", QAccessible::Button, "New project", "Nuevo proyecto", nullptr},
    {"account_row", QAccessible::Button, "Your Orilo account", "Tu cuenta de Orilo", "open_site"},
    {"account_name", QAccessible::StaticText, "Not signed in", "Sin sesión iniciada", nullptr},
    {"sign_out_button", QAccessible::Button, "Sign out", "Cerrar sesión", "sign_out"},
    {"theme_button", QAccessible::Button, "Light theme", "Tema claro", "set_dark"},
    {"settings_button", QAccessible::Button, "Settings", "Ajustes", nullptr},
    {"path_hint_title", QAccessible::StaticText, "Title of the hint", "Title of the hint", nullptr},
    {"banner_close_button", QAccessible::Button, "Close", "Cerrar", "dismiss_path_hint"},
};

// Both languages run on the same window, so the Spanish round also follows the English presses.
// Its expected names hold because the recorded callbacks do not change the window: after set_dark
// is raised, the theme button still has to offer the light theme.
TEST_F(WindowAccessibility, RolesNamesAndPressActionsInBothLanguages) {
    for (const char* language : {"en", "es"}) {
        ASSERT_TRUE(window->select_translation(language).ok());
        for (const Element& e : elements) {
            SCOPED_TRACE(std::string(e.name) + " " + language);
            QAccessibleInterface* iface = element(e.name);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), e.role);
            const char* label = std::string(language) == "en" ? e.english : e.spanish;
            EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), label);
            QAccessibleActionInterface* actions = iface->actionInterface();
            // Roles other than button are checked for role and name alone, so the action interface
            // may be null for them.
            if (e.role != QAccessible::Button)
                continue;
            ASSERT_NE(actions, nullptr);
            EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            // Drops names left by earlier elements, so the comparison below covers this press
            // alone and also catches a callback raised twice.
            raised.clear();
            actions->doAction(QAccessibleActionInterface::pressAction());
            if (e.press)
                EXPECT_EQ(raised, std::vector<std::string>{e.press});
            else
                EXPECT_TRUE(raised.empty());
        }
    }
}

// The text is set through the item's own property and read back through the accessibility
// interface, which shows that the interface follows the item and keeps no separate value.
TEST_F(WindowAccessibility, NewProjectInputIsAnEditableText) {
    QAccessibleInterface* iface = element("new_project_input");
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    auto* input = window->window()->findChild<QQuickItem*>("new_project_input");
    input->setProperty("text", QStringLiteral("Docs"));
    EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), "Docs");
    EXPECT_TRUE(iface->state().editable);
    EXPECT_FALSE(iface->state().readOnly);
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->characterCount(), 4);
}

// Assistive technology fills the new-project entry as typing would; it is not Enter, so no
// project is created. The export line of the path hint can be selected but not replaced.
TEST_F(WindowAccessibility, TextInputsTakeValuesAndSelections) {
    // Presses the button that opens the new-project entry, before the entry is filled in.
    element("add_project_button")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    auto* entry = window->window()->findChild<QQuickItem*>("new_project_input");
    ASSERT_NE(entry, nullptr);
    QAccessibleInterface* entry_iface = element("new_project_input");
    ASSERT_NE(entry_iface, nullptr);
    raised.clear();
    entry_iface->setText(QAccessible::Value, QStringLiteral("Docs"));
    EXPECT_EQ(entry->property("text").toString().toStdString(), "Docs");
    EXPECT_TRUE(raised.empty());
    // Offsets are half-open: 1 to 3 in "Docs" selects "oc".
    entry_iface->textInterface()->setSelection(0, 1, 3);
    EXPECT_EQ(entry->property("selectedText").toString().toStdString(), "oc");

    window->write_path_hint_command(QStringLiteral("export PATH=\"$HOME/.local/bin:$PATH\""));
    auto* command = window->window()->findChild<QQuickItem*>("path_hint_command_input");
    ASSERT_NE(command, nullptr);
    QAccessibleInterface* command_iface = element("path_hint_command_input");
    ASSERT_NE(command_iface, nullptr);
    EXPECT_TRUE(command_iface->state().readOnly);
    // The write must be ignored, so the item is compared with the command the window still holds,
    // while the selection that follows must work on the same read-only text.
    command_iface->setText(QAccessible::Value, QStringLiteral("rm -rf ~"));
    EXPECT_EQ(command->property("text").toString(), window->path_hint_command());
    command_iface->textInterface()->setSelection(0, 0, 6);
    EXPECT_EQ(command->property("selectedText").toString().toStdString(), "export");
}

// With this account state a layer covers the main content. The buttons stay reachable as objects,
// and their press action can still be called directly, so the state flag is not enough: the press
// itself must raise nothing. Non-button elements are skipped.
TEST_F(WindowAccessibility, PressesUnderTheSignInLayerDoNothing) {
    window->write_account_state(1);
    for (const Element& e : elements) {
        if (e.role != QAccessible::Button)
            continue;
        SCOPED_TRACE(e.name);
        raised.clear();
        QAccessibleInterface* iface = element(e.name);
        ASSERT_NE(iface, nullptr);
        // Hidden from assistive technology, too.
        EXPECT_TRUE(iface->state().invisible);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(raised.empty());
    }
}

}  // namespace
}  // namespace orilo::ui
