// Text inputs as assistive technology reaches them through Qt's accessibility interfaces:
// a new value is typed in (the edit handler runs, limits hold, undo works), read-only and
// disabled inputs refuse it, and the selection can be set, on every kind of text input.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <memory>
#include <ostream>
#include <string>

#include "ui/qml_types.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orilo::ui {
namespace {

// One kind of text input under test: a name for test output, the QML that creates it, and the
// signal that tells of an edit.
struct InputKind {
    const char* name;
    const char* qml;
    const char* edited_signal;  // what the input's edit handler listens to
};

// As the screens declare their inputs: an editable text with a name.
#define ACCESSIBLE "Accessible.role: Accessible.EditableText; Accessible.name: 'Field'"

// For TextEdit the signal is textChanged, which also fires when the text property is assigned from
// code. Tests that count edits must therefore create their spy after putting the starting text in.
const InputKind input_kinds[] = {
    {"TextInput", "import QtQuick\nTextInput { width: 300; height: 30; " ACCESSIBLE " }",
     SIGNAL(textEdited())},
    {"TextEdit", "import QtQuick\nTextEdit { width: 300; height: 60; " ACCESSIBLE " }",
     SIGNAL(textChanged())},
    {"TextField",
     "import QtQuick\nimport QtQuick.Templates as T\n"
     "T.TextField { width: 300; height: 30; " ACCESSIBLE " }",
     SIGNAL(textEdited())},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputKind. Without it, a parameter would be printed as raw bytes.
void PrintTo(const InputKind& kind, std::ostream* out) {
    *out << kind.name;
}

// "Docs 😀 app": the emoji is a surrogate pair at offsets 5 and 6.
const QString sample = QStringLiteral("Docs \U0001F600 app");

// Builds one input of the parameter's kind inside a shown window and keeps its accessibility
// interface for the tests. The engine is declared first, so it is destroyed after the component
// and the input made with it.
class TextInputAccessibility : public ::testing::TestWithParam<InputKind> {
  protected:
    void SetUp() override {
        register_qml_types();
        // Turned on before the input is created, so that the item is built with accessibility
        // already active.
        QAccessible::setActive(true);
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(400, 200);
        window_->show();
        component_ = std::make_unique<QQmlComponent>(&engine_);
        component_->setData(GetParam().qml, QUrl());
        ASSERT_TRUE(component_->isReady()) << component_->errorString().toStdString();
        input.reset(qobject_cast<QQuickItem*>(component_->create()));
        ASSERT_NE(input, nullptr);
        // Sets the visual parent alone, which places the item in the window; the unique_ptr still
        // owns the item.
        input->setParentItem(window_->contentItem());
        iface = QAccessible::queryAccessibleInterface(input.get());
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->textInterface(), nullptr);
    }

    void TearDown() override {
        // The input goes first, while the window and accessibility are still up. Qt drops the
        // interface along with its object, so iface must not be used after this.
        input.reset();
        QAccessible::setActive(false);
    }

    // Assigns the property directly, bypassing the accessibility path, so that a test starts from
    // a known text and does not depend on the behaviour it checks.
    void type_sample() {
        input->setProperty("text", sample);
        ASSERT_EQ(iface->text(QAccessible::Value), sample);
    }

    QString text() const { return iface->text(QAccessible::Value); }

    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQmlComponent> component_;
    std::unique_ptr<QQuickItem> input;
    QAccessibleInterface* iface = nullptr;
};

TEST_P(TextInputAccessibility, IsAnEditableTextWhoseValueIsItsText) {
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Field"));
    EXPECT_TRUE(iface->state().editable);
    EXPECT_FALSE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().disabled);
    type_sample();
    // Lengths and offsets count UTF-16 units: 5 for "Docs ", 2 for the emoji and 4 for " app" make
    // 11. The range 5 to 7 therefore covers the whole emoji.
    EXPECT_EQ(iface->textInterface()->characterCount(), sample.size());
    EXPECT_EQ(iface->textInterface()->text(5, 7), QStringLiteral("\U0001F600"));
}

TEST_P(TextInputAccessibility, SettingTheValueTypesIt) {
    input->setProperty("text", QStringLiteral("old"));
    // Created after "old" is assigned, so that this assignment is not counted for the kind that
    // listens to textChanged.
    QSignalSpy edited(input.get(), GetParam().edited_signal);
    iface->setText(QAccessible::Value, sample);
    EXPECT_EQ(input->property("text").toString(), sample);
    // Replacing the old text has to arrive as a single edit; a separate removal and insertion
    // could notify the handler twice.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(input->property("canUndo").toBool()) << "an edit, not a reset of the text";

    // An empty value is a real edit that clears the input, so the count goes up once more.
    iface->setText(QAccessible::Value, QString());
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(edited.count(), 2);
}

TEST_P(TextInputAccessibility, ReadOnlyAndDisabledInputsRefuseANewValue) {
    struct Case {
        const char* tag;
        const char* property;
        QVariant value;
    };
    const Case cases[] = {{"read-only", "readOnly", true}, {"disabled", "enabled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        type_sample();
        // The restriction is applied after the sample is in place and before the spy exists, so
        // any signal counted comes from the refused setText.
        input->setProperty(c.property, c.value);
        QSignalSpy edited(input.get(), GetParam().edited_signal);
        iface->setText(QAccessible::Value, QStringLiteral("replaced"));
        EXPECT_EQ(text(), sample);
        EXPECT_EQ(edited.count(), 0);
        EXPECT_FALSE(iface->state().editable);
        // Writes the opposite value to lift the restriction: readOnly goes back to false, enabled
        // to true. The next case then starts from an editable input.
        input->setProperty(c.property, !c.value.toBool());
    }
    input->setProperty("readOnly", true);
    EXPECT_TRUE(iface->state().readOnly);
    // Read-only blocks changes to the text but not selecting it, so that a reader can still mark
    // text: 0 to 4 is "Docs".
    iface->textInterface()->setSelection(0, 0, 4);
    EXPECT_EQ(input->property("selectedText").toString(), QStringLiteral("Docs"));
}

// The order of the two offsets matters: the cursor ends at the second one, while the reported
// range is sorted. Going from 3 to 1 gives the range 1 to 3 with the cursor at 1.
TEST_P(TextInputAccessibility, SetsTheSelectionFromAnchorToCursor) {
    struct Case {
        int anchor, cursor;
        int start, end, at;  // selection and cursor afterwards
    };
    const Case cases[] = {
        {1, 3, 1, 3, 3},
        {3, 1, 1, 3, 1},
        {-3, 99, 0, 11, 11},  // held to the text
        {1, 6, 1, 7, 7},      // 6 splits the emoji: moved past it
    };
    type_sample();
    QAccessibleTextInterface* text_interface = iface->textInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor) + " to " + std::to_string(c.cursor));
        text_interface->setSelection(0, c.anchor, c.cursor);
        // Starts at -1, a value no case expects, so a call that leaves the outputs untouched fails
        // the checks.
        int start = -1;
        int end = -1;
        text_interface->selection(0, &start, &end);
        EXPECT_EQ(text_interface->selectionCount(), 1);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(text_interface->cursorPosition(), c.at);
    }
    text_interface->removeSelection(0);
    EXPECT_EQ(text_interface->selectionCount(), 0);
    // Starts right after the emoji and ends at the text's length, 11, so it takes the last four
    // units.
    text_interface->addSelection(7, 11);
    EXPECT_EQ(input->property("selectedText").toString(), QStringLiteral(" app"));
    EXPECT_EQ(text(), sample) << "selecting changes no text";
}

// Goes from offset to rectangle and back: the centre of a character's rectangle must lie within
// the input and map to the same offset. The offsets stand for "D", "c" and the "a" of "app", clear
// of the emoji's two halves.
TEST_P(TextInputAccessibility, CharacterRectsAndPointsAgree) {
    type_sample();
    QAccessibleTextInterface* text_interface = iface->textInterface();
    for (int offset : {0, 2, 8}) {
        SCOPED_TRACE(offset);
        const QRect at = text_interface->characterRect(offset);
        ASSERT_FALSE(at.isNull());
        EXPECT_TRUE(iface->rect().contains(at.center()));
        EXPECT_EQ(text_interface->offsetAtPoint(at.center()), offset);
    }
}

// The generator turns the kind's name into the test's suffix. GoogleTest requires these to be
// unique and made of letters, digits or underscores, which also applies to a kind added to the
// table.
INSTANTIATE_TEST_SUITE_P(EveryKind, TextInputAccessibility, ::testing::ValuesIn(input_kinds),
                         [](const auto& kind) { return std::string(kind.param.name); });

// A value set through accessibility is cut as typing would be: with a limit of 4, "abcdef" leaves
// "abcd" and is not refused as a whole.
TEST(TextInputAccessibilityLimits, AValueTypedInKeepsToTheMaximumLength) {
    register_qml_types();
    QAccessible::setActive(true);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nTextInput { maximumLength: 4; " ACCESSIBLE " }", QUrl());
    std::unique_ptr<QObject> input(component.create());
    ASSERT_NE(input, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(input.get());
    ASSERT_NE(iface, nullptr);
    iface->setText(QAccessible::Value, QStringLiteral("abcdef"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("abcd"));
    QAccessible::setActive(false);
}

// The text can be read in two ways, as the value and as a range of the text interface, and neither
// may reveal it. The range 0 to 6 spans all six characters.
TEST(TextInputAccessibilityLimits, APasswordIsNotReadOut) {
    register_qml_types();
    QAccessible::setActive(true);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nTextInput { echoMode: TextInput.Password; text: 'secret'; " ACCESSIBLE
        " }",
        QUrl());
    std::unique_ptr<QObject> input(component.create());
    ASSERT_NE(input, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(input.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().passwordEdit);
    EXPECT_FALSE(iface->text(QAccessible::Value).contains(QStringLiteral("secret")));
    EXPECT_FALSE(iface->textInterface()->text(0, 6).contains(QStringLiteral("secret")));
    QAccessible::setActive(false);
}

}  // namespace
}  // namespace orilo::ui
