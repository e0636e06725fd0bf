/*
 * Covers the path from the environment to a shown text: picking a language from a stored choice or
 * the system, keeping it as the current one, looking a text up, and filling its placeholders.
 * env_of stands in for the process environment, so results do not depend on the machine. The
 * current language is shared by the whole program, so tests that set it use the CurrentLanguage
 * fixture; the others pass the language in.
 */
#include "i18n/tr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "i18n/language_menu.h"
#include "i18n/languages.h"

namespace orilo::i18n {
namespace {

// The returned function owns the map, so it can outlive the caller's copy. A variable that is
// absent gives nullopt and one set to "" gives an empty string, which lets the tables cover both.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        const auto found = vars.find(name);
        if (found == vars.end())
            return std::nullopt;
        return found->second;
    };
}

// Restores the current language after each test.
class CurrentLanguage : public ::testing::Test {
  protected:
    void TearDown() override { set_current_language("en"); }
};

TEST(Trf, Table) {
    struct Case {
        std::string templ;
        std::vector<std::string> values;
        std::string expected;
    };
    // Values are used from left to right: missing ones leave their {} in place and extra ones are
    // ignored. A filled value is not searched again, so the value "{}" stays as it is. In "{{}}"
    // the inner pair is the placeholder, which gives "{v}".
    const std::vector<Case> cases = {
        {"Could not stop {}: {}", {"build", "gone"}, "Could not stop build: gone"},
        {"Could not stop {}: {}", {"build"}, "Could not stop build: {}"},
        {"{} on PATH", {"a", "b", "c"}, "a on PATH"},
        {"no placeholders", {"x"}, "no placeholders"},
        {"{}{}", {"a", "b"}, "ab"},
        {"{{}}", {"v"}, "{v}"},
        {"{n} and {} and {x}", {"v"}, "{n} and v and {x}"},
        {"{}", {"{}"}, "{}"},
        {"", {}, ""},
        {"{", {"v"}, "{"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill_placeholders(c.templ, c.values), c.expected) << c.templ;
    }
    EXPECT_EQ(trf("Updated {} s ago", 42), "Updated 42 s ago");
    EXPECT_EQ(trf("Renews on {} {}", 7, std::string("Mar")), "Renews on 7 Mar");
    EXPECT_EQ(trf("{} % left", std::string_view("63")), "63 % left");
}

TEST(Tr, TranslatesFromTheEmbeddedCatalogue) {
    EXPECT_EQ(tr("es", "Settings"), "Ajustes");
    EXPECT_EQ(tr("es", "System ({})"), "Sistema ({})");
    EXPECT_EQ(tr("es", "Could not stop {}: {}"), "No se pudo detener {}: {}");
    EXPECT_EQ(tr("es", "{n} command running"), "{n} comando en ejecución");
    // A text without an entry comes back unchanged, and so does any text for a language without a
    // catalogue.
    EXPECT_EQ(tr("es", "A text the catalogue lacks"), "A text the catalogue lacks");
    EXPECT_EQ(tr("en", "Settings"), "Settings");
    EXPECT_EQ(tr("fr", "Settings"), "Settings");
    EXPECT_EQ(tr("", "Settings"), "Settings");
    // Looked up first and filled second: the key is the text with its placeholders, so a filled
    // text would match no entry.
    EXPECT_EQ(trf(tr("es", "Could not stop {}: {}"), "npm", "no such job"),
              "No se pudo detener npm: no such job");
}

TEST(Tr, BuildSettingTextsAreInTheCatalogue) {
    const std::string command(install_command());
    // The checks below would mean little with an empty command between the backquotes.
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(too_old_text(),
              "This orilo code is too old for Orilo Dozoduv. Update it with `" + command + "`.");
    EXPECT_EQ(not_installed_text(), "orilo code is not installed. Install it with `" + command +
                                        "`, or set its path in Settings.");
    for (const std::string& text : {too_old_text(), not_installed_text()}) {
        const std::string spanish = tr("es", text);
        // A failed lookup returns the English text, so a different result shows that the entry was
        // found. That needs the same install command in the catalogue and in the code.
        EXPECT_NE(spanish, text);
        EXPECT_NE(spanish.find("`" + command + "`"), std::string::npos) << spanish;
    }
}

TEST_F(CurrentLanguage, SetKeepsKnownCodesOnly) {
    // Holds in any test order because the fixture puts "en" back.
    EXPECT_EQ(current_language(), "en");
    set_current_language("es");
    EXPECT_EQ(current_language(), "es");
    for (const char* unknown : {"fr", "", "ES", "es_ES"}) {
        // Set again in each round, so that "en" afterwards shows a reset and not a value left from
        // before. Codes must match exactly: "ES" and "es_ES" are refused.
        set_current_language("es");
        set_current_language(unknown);
        EXPECT_EQ(current_language(), "en") << unknown;
    }
}

// Two threads read without pause while this one switches the language 2000 times. A reader may see
// either code but nothing else, such as a mix of the two.
TEST_F(CurrentLanguage, ReadersSeeOldOrNewCode) {
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i) {
        // The threads use stop and bad by reference, so they must be joined before the test
        // returns.
        readers.emplace_back([&] {
            while (!stop) {
                const std::string_view code = current_language();
                if (code != "en" && code != "es")
                    ++bad;
            }
        });
    }
    for (int i = 0; i < 2000; ++i)
        set_current_language(i % 2 == 0 ? "es" : "en");
    // Set after the last write, so the readers keep going through all the changes.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(bad, 0);
}

TEST(LanguageName, Table) {
    EXPECT_EQ(language_name("en"), "English");
    EXPECT_EQ(language_name("es"), "Español");
    // An unknown code serves as its own name.
    EXPECT_EQ(language_name("fr"), "fr");
    EXPECT_EQ(language_name(""), "");
}

TEST(SystemLanguage, Table) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // The first variable with a usable value decides: LANGUAGE goes before LANG, LC_ALL before
    // LC_MESSAGES, and LC_MESSAGES before LANG. In LANGUAGE empty items are skipped, so
    // "::es_AR:en" gives "es", but an unknown first item settles the matter: "fr:es" gives "en".
    // Case and anything from "_", "-", "." or "@" on are ignored, while "est_EE" must not pass for
    // "es".
    const std::vector<Case> cases = {
        {{}, "en"},
        {{{"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "ES"}}, "es"},
        {{{"LANG", "es-MX"}}, "es"},
        {{{"LANG", "es@euro"}}, "es"},
        {{{"LANG", "es.UTF-8"}}, "es"},
        {{{"LANG", "est_EE"}}, "en"},
        {{{"LANGUAGE", "fr:es"}, {"LANG", "es_ES.UTF-8"}}, "en"},
        {{{"LANGUAGE", "es:fr"}}, "es"},
        {{{"LANGUAGE", "::es_AR:en"}}, "es"},
        {{{"LANGUAGE", ""}, {"LANG", "es_ES"}}, "es"},
        {{{"LANGUAGE", ":"}, {"LC_ALL", "es_ES"}}, "es"},
        {{{"LC_ALL", "en_GB"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "es_ES"}}, "en"},
        {{{"LC_MESSAGES", "es_ES"}, {"LANG", "en_US"}}, "es"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "es_ES"}}, "es"},
        {{{"LANG", "fr_FR"}}, "en"},
    };
    for (const Case& c : cases) {
        // Lists the variables in the failure message, as the cases have no names.
        std::string described;
        for (const auto& [k, v] : c.env)
            described += k + "=" + v + " ";
        EXPECT_EQ(system_language(env_of(c.env)), c.expected) << described;
    }
}

// A stored code wins if it is known; otherwise the environment decides. Unlike the environment's
// values, a stored "ES" is not matched without regard to case.
TEST(ChooseLanguage, Table) {
    const EnvLookup spanish = env_of({{"LANG", "es_ES.UTF-8"}});
    const EnvLookup none = env_of({});
    EXPECT_EQ(choose_language(std::nullopt, spanish), "es");
    EXPECT_EQ(choose_language(std::nullopt, none), "en");
    EXPECT_EQ(choose_language("en", spanish), "en");
    EXPECT_EQ(choose_language("es", none), "es");
    EXPECT_EQ(choose_language("fr", spanish), "es");
    EXPECT_EQ(choose_language("ES", none), "en");
    EXPECT_EQ(choose_language("", spanish), "es");
    EXPECT_EQ(choose_language(std::nullopt, env_of({{"LANGUAGE", "fr:es"}})), "en");
}

TEST(LanguageMenu, SystemEntryFirstThenTheLanguages) {
    // The arguments are the stored choice, the language to show the menu in, and the system's
    // language. With no stored choice the system entry, whose code is empty, is the selected one.
    const LanguageMenu english = language_menu(std::nullopt, "en", "en");
    const std::vector<LanguageOption> expected = {
        {"", "System (English)"}, {"en", "English"}, {"es", "Español"}};
    EXPECT_EQ(english.options, expected);
    EXPECT_EQ(english.code, "");
    EXPECT_EQ(english.label, "System (English)");

    const LanguageMenu spanish = language_menu("es", "es", "es");
    EXPECT_EQ(spanish.options[0], (LanguageOption{"", "Sistema (Español)"}));
    EXPECT_EQ(spanish.options[1], (LanguageOption{"en", "English"}));
    EXPECT_EQ(spanish.options[2], (LanguageOption{"es", "Español"}));
    EXPECT_EQ(spanish.code, "es");
    EXPECT_EQ(spanish.label, "Español");

    // Here the last two differ: the word "System" follows the shown language, English, and the
    // name in brackets follows the system's, Spanish.
    const LanguageMenu chosen_english = language_menu("en", "en", "es");
    EXPECT_EQ(chosen_english.options[0].label, "System (Español)");
    EXPECT_EQ(chosen_english.label, "English");
}

// A stored "fr" stays stored, while the menu shows the system entry and the system's
// language is used.
TEST_F(CurrentLanguage, UnknownStoredCodeShowsTheSystemEntry) {
    const std::optional<std::string> stored = stored_language("fr");
    ASSERT_EQ(stored, std::optional<std::string>("fr"));
    const EnvLookup env = env_of({{"LANG", "es_ES.UTF-8"}});
    set_current_language(choose_language(stored, env));
    EXPECT_EQ(current_language(), "es");
    // Takes the stored "fr" and not the "es" in use; with "es" the menu would select Español.
    const LanguageMenu menu = language_menu(stored, current_language(), system_language(env));
    EXPECT_EQ(menu.code, "");
    EXPECT_EQ(menu.label, "Sistema (Español)");
    EXPECT_EQ(menu.options.size(), 3u);
}

// An unknown code such as "xx" is kept as it is; only the empty one means no choice.
TEST(StoredLanguage, EmptyCodeRemovesTheChoice) {
    EXPECT_EQ(stored_language(""), std::nullopt);
    EXPECT_EQ(stored_language("es"), std::optional<std::string>("es"));
    EXPECT_EQ(stored_language("xx"), std::optional<std::string>("xx"));
}

TEST(NoUiTranslationLine, Text) {
    // The line carries its own newline.
    EXPECT_EQ(no_ui_translation_line("fr", "no catalogue"),
              "orilo-desktop: no UI translation for fr: no catalogue\n");
}

}  // namespace
}  // namespace orilo::i18n
