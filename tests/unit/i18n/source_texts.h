#pragma once

// Finds the texts that source files hand to the translation functions, so a test can check
// that each has a catalogue entry.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::i18n::testing {

struct SourceText {
    std::string text;
    std::string file;
    int line = 0;
};

// Literal texts given to tr (the second argument, or the only one), trf and tr_noop.
std::vector<SourceText> cpp_texts(std::string_view source, const std::string& file);

// Literal texts given to qsTr, QT_TR_NOOP, qsTranslate, QT_TRANSLATE_NOOP and Counted.text.
std::vector<SourceText> qml_texts(std::string_view source, const std::string& file);

// Every such text in the C++, QML and JavaScript files under the folder (none when it is
// missing).
std::vector<SourceText> texts_under(const std::filesystem::path& folder);

}  // namespace orilo::i18n::testing
