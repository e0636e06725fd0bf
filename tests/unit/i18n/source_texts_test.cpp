/*
 * Runs the C++ and the QML scan over small samples that mix texts to find with look-alikes to
 * leave out. The expected lists are exact and ordered, so a text that is wrongly picked up fails
 * as surely as one that is missed.
 */
#include "source_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orilo::i18n::testing {
namespace {

// Keeps the text alone; file and line are not checked here.
std::vector<std::string> texts(const std::vector<SourceText>& found) {
    std::vector<std::string> out;
    for (const SourceText& t : found)
        out.push_back(t.text);
    return out;
}

TEST(SourceTexts, FindsCppTexts) {
    const std::string source = R"cpp(
#include "i18n/tr.h"
        // tr(lang, "In a comment")
        /* trf("In a block comment") */
        auto a = tr(current_language(), "Settings");
        auto b = i18n::tr(lang(),
                          "Two "
                          "parts");
        auto c = trf(tr(lang, "Could not stop {}: {}"), x, y);
        auto d = trf("Plan {}", plan);
        constexpr std::array months{tr_noop("Jan"), tr_noop(u8"Feb")};
        auto e = tr(lang, name);
        auto f = tr("Qt style");
        auto g = tr(lang, R"(raw "text")");
        auto h = tr(lang, "\u201c{}\u201d");
        auto i = 1'000;
        auto j = tr(lang, "after digits");
        std::string k = "tr(lang, \"inside a string\")";
    )cpp";
    // The trf around tr adds nothing of its own, as its first argument is no literal; the variable
    // name and the call inside a string are left out too.
    EXPECT_EQ(texts(cpp_texts(source, "x.cpp")),
              (std::vector<std::string>{"Settings", "Two parts", "Could not stop {}: {}", "Plan {}",
                                        "Jan", "Feb", "Qt style", "raw \"text\"",
                                        "\xe2\x80\x9c{}\xe2\x80\x9d", "after digits"}));
}

TEST(SourceTexts, FindsQmlTexts) {
    const std::string source = R"qml(
        Text { text: qsTr("Copy") }
        // qsTr("commented")
        Text { text: qsTr('Single') + qsTr(`template`) }
        property var names: [QT_TR_NOOP("To do"), QT_TR_NOOP("Done")]
        Text { text: qsTr("{n} command running", "", count).replace("{n}", count) }
        Text { text: qsTranslate("Main", "Stop") }
        Text { text: qsTr(label) }
        Text { text: Counted.text(jobs.count, "{n} command running") }
        Text { text: other.text(jobs.count, "Not a text to translate") }
    )qml";
    // The same text appears twice, from qsTr and from Counted.text, as repeats are kept. "Main" is
    // the context of qsTranslate and is passed over.
    EXPECT_EQ(texts(qml_texts(source, "x.qml")),
              (std::vector<std::string>{"Copy", "Single", "To do", "Done", "{n} command running",
                                        "Stop", "{n} command running"}));
}

}  // namespace
}  // namespace orilo::i18n::testing
