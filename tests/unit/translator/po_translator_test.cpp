#include "ui/po_translator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

namespace orilo::ui {
namespace {

constexpr const char* snippet = R"qml(
import QtQml
QtObject {
    property int count: 0
    readonly property string title: qsTr("Settings")
    readonly property string running: qsTr("{n} command running", "", count).replace("{n}", count)
    readonly property string keep: qsTr("It has {n} conversation. Keep it in General, or delete it too?", "", count).replace("{n}", count)
    readonly property string missing: qsTr("A text without an entry")
}
)qml";

class PoTranslatorTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "po_translator_test";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }

    void SetUp() override {
        translator = std::make_unique<PoTranslator>();
        ASSERT_TRUE(QCoreApplication::installTranslator(translator.get()));
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData(snippet, QUrl("qrc:/Snippet.qml"));
        object.reset(component.create());
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    }

    void TearDown() override {
        object.reset();
        engine.reset();
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }

    void select(std::string_view code) {
        ASSERT_TRUE(translator->select(code).ok()) << code;
        engine->retranslate();
    }

    std::string text(const char* property, int count = 0) {
        object->setProperty("count", count);
        return object->property(property).toString().toStdString();
    }

    static inline QCoreApplication* app = nullptr;
    std::unique_ptr<PoTranslator> translator;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> object;
};

TEST_F(PoTranslatorTest, SwitchesToSpanishAndBack) {
    EXPECT_EQ(text("title"), "Settings");
    select("es");
    EXPECT_EQ(text("title"), "Ajustes");
    EXPECT_EQ(text("missing"), "A text without an entry");
    select("en");
    EXPECT_EQ(text("title"), "Settings");
    select("es");
    select("");
    EXPECT_EQ(text("title"), "Settings");
}

TEST_F(PoTranslatorTest, CountedTextsUseTheSingularOnlyForOne) {
    struct Case {
        const char* language;
        int count;
        const char* running;
        const char* keep;
    };
    const Case cases[] = {
        {"en", 0, "0 commands running",
         "It has 0 conversations. Keep them in General, or delete them too?"},
        {"en", 1, "1 command running",
         "It has 1 conversation. Keep it in General, or delete it too?"},
        {"en", 2, "2 commands running",
         "It has 2 conversations. Keep them in General, or delete them too?"},
        {"es", 0, "0 comandos en ejecución",
         "Tiene 0 conversaciones. ¿Las mantienes en General o las borras también?"},
        {"es", 1, "1 comando en ejecución",
         "Tiene 1 conversación. ¿La mantienes en General o la borras también?"},
        {"es", 2, "2 comandos en ejecución",
         "Tiene 2 conversaciones. ¿Las mantienes en General o las borras también?"},
    };
    for (const Case& c : cases) {
        select(c.language);
        EXPECT_EQ(text("running", c.count), c.running) << c.language << " " << c.count;
        EXPECT_EQ(text("keep", c.count), c.keep) << c.language << " " << c.count;
    }
}

TEST_F(PoTranslatorTest, UnknownLanguageKeepsTheSelection) {
    select("es");
    const Status<std::string> result = translator->select("fr");
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    engine->retranslate();
    EXPECT_EQ(text("title"), "Ajustes");
}

// A Spanish form that is missing or empty falls back to the English text for the count.
TEST(PoTranslatorFallback, MissingSpanishFormGivesTheEnglishForTheCount) {
    PoTranslator translator(
        "msgid \"{n} file\"\nmsgid_plural \"{n} files\"\nmsgstr[0] \"{n} fichero\"\n"
        "msgstr[1] \"\"\n\n"
        "msgid \"{n} job\"\nmsgid_plural \"{n} jobs\"\nmsgstr[0] \"{n} tarea\"\n",
        nullptr);
    ASSERT_TRUE(translator.select("es").ok());
    EXPECT_EQ(translator.translate("C", "{n} file", "", 1).toStdString(), "{n} fichero");
    EXPECT_EQ(translator.translate("C", "{n} file", "", 2).toStdString(), "{n} files");
    EXPECT_EQ(translator.translate("C", "{n} job", "", 0).toStdString(), "{n} jobs");
}

}  // namespace
}  // namespace orilo::ui
