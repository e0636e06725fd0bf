/*
 * Finds translated texts by splitting source code into tokens and looking for calls to known
 * function names. texts_under picks the language of each file by its extension, cpp_texts and
 * qml_texts pass it on to find, and find runs a Lexer once and then walks the token list. The
 * Lexer leaves out comments and decodes escapes, so a text comes out as the program would hold it
 * and can be compared with a msgid. Nothing is parsed beyond brackets and commas: a call whose
 * argument is not a plain literal gives no text.
 */
#include "source_texts.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace orilo::i18n::testing {

namespace {

// Numbers, comments, character literals and JavaScript templates give no token at all.
enum class Kind { Identifier, String, Punctuation };

// For a string, the text is its decoded value without quotes or prefix, and the line is the one
// where it starts.
struct Token {
    Kind kind;
    std::string text;
    int line;
};

// Writes one code point as one to four bytes, six bits in each byte after the first. For example
// 0x201c takes the third branch: 0xe0 | 2, 0x80 | 0 and 0x80 | 0x1c give e2 80 9c.
void append_utf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// The cast matters: std::isalpha is undefined for the negative values that a char of a UTF-8
// sequence can have.
bool identifier_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool identifier_char(char c) {
    return identifier_start(c) || std::isdigit(static_cast<unsigned char>(c));
}

// Keeps one position, i_, and one line count, line_, that all the methods move forward. Each
// skipping or reading method starts at the opening mark and leaves i_ past what it consumed, and
// counts the line breaks it accepts on the way. The source is only viewed, so it must outlive the
// Lexer, and tokens() can be run once per object.
class Lexer {
  public:
    Lexer(std::string_view source, bool javascript) : s_(source), js_(javascript) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // Tested before isspace, which accepts a newline too and would lose the line count.
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i_;
            } else if (starts("//")) {
                while (i_ < s_.size() && s_[i_] != '\n')
                    ++i_;
            } else if (starts("/*")) {
                skip_block_comment();
            } else if (identifier_start(c)) {
                identifier_or_prefixed_string(out);
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                // A C++ digit separator belongs to the number. Otherwise the ' in 1'000 would open
                // a character literal and hide the rest of that line.
                while (i_ < s_.size() &&
                       (identifier_char(s_[i_]) || s_[i_] == '.' || (!js_ && s_[i_] == '\''))) {
                    ++i_;
                }
            } else if (c == '"' || (js_ && c == '\'')) {
                // Saved first, because quoted() moves line_ on when the string has a line
                // continuation.
                const int line = line_;
                out.push_back({Kind::String, quoted(c), line});
            } else if (c == '\'') {
                // Read and thrown away, so that '"' does not open a string.
                quoted('\'');  // a character literal
            } else if (js_ && c == '`') {
                // Gives no token, so qsTr with a template as its argument finds no literal.
                skip_template();
            } else {
                out.push_back({Kind::Punctuation, std::string(1, c), line_});
                ++i_;
            }
        }
        return out;
    }

  private:
    // Near the end substr returns what is left, which then fails to match. i_ must not be past the
    // end, or substr throws.
    bool starts(std::string_view prefix) const { return s_.substr(i_, prefix.size()) == prefix; }

    void skip_block_comment() {
        i_ += 2;
        while (i_ < s_.size() && !starts("*/")) {
            if (s_[i_] == '\n')
                ++line_;
            ++i_;
        }
        i_ += 2;
    }

    void skip_template() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '`') {
            if (s_[i_] == '\\')
                ++i_;
            // The step over a backslash may have reached the end, so the bound is tested again. An
            // escaped newline is still counted.
            if (i_ < s_.size() && s_[i_] == '\n')
                ++line_;
            ++i_;
        }
        ++i_;
    }

    // A C++ prefix counts only when the quote follows it directly. Without this, u8"Feb" would
    // give an identifier before the string, and the argument would no longer look like a plain
    // literal.
    void identifier_or_prefixed_string(std::vector<Token>& out) {
        const size_t start = i_;
        while (i_ < s_.size() && identifier_char(s_[i_]))
            ++i_;
        const std::string word(s_.substr(start, i_ - start));
        static const std::set<std::string> prefixes{"u8", "L", "u", "U"};
        static const std::set<std::string> raw_prefixes{"R", "u8R", "LR", "uR", "UR"};
        if (!js_ && i_ < s_.size() && s_[i_] == '"') {
            const int line = line_;
            if (raw_prefixes.count(word) != 0) {
                out.push_back({Kind::String, raw_string(), line});
                return;
            }
            if (prefixes.count(word) != 0) {
                out.push_back({Kind::String, quoted('"'), line});
                return;
            }
        }
        out.push_back({Kind::Identifier, word, line_});
    }

    std::string raw_string() {
        ++i_;  // the opening quote
        const size_t paren = s_.find('(', i_);
        // The closing mark repeats whatever stands between the quote and the parenthesis: R"qml(
        // ends at )qml", so a )" inside the body does not end it.
        const std::string close = ")" + std::string(s_.substr(i_, paren - i_)) + "\"";
        const size_t end = s_.find(close, paren);
        const std::string_view body = s_.substr(paren + 1, end - paren - 1);
        // The search jumped over the body, so its line breaks are counted here.
        for (char c : body) {
            if (c == '\n')
                ++line_;
        }
        i_ = end == std::string_view::npos ? s_.size() : end + close.size();
        return std::string(body);
    }

    unsigned long hex_digits(size_t max) {
        unsigned long value = 0;
        for (size_t n = 0;
             n < max && i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]));
             ++n, ++i_) {
            value = value * 16 + std::stoul(std::string(1, s_[i_]), nullptr, 16);
        }
        return value;
    }

    // Starts on the opening quote and returns the decoded value. An unescaped newline also ends
    // the string, so a stray quote cannot swallow the rest of the source.
    std::string quoted(char quote) {
        std::string value;
        ++i_;
        while (i_ < s_.size() && s_[i_] != quote && s_[i_] != '\n') {
            if (s_[i_] != '\\') {
                value += s_[i_++];
                continue;
            }
            ++i_;
            if (i_ >= s_.size())
                break;
            // Takes the character after the backslash at once, so an escaped quote goes into the
            // value and the loop never sees it as the end.
            const char e = s_[i_++];
            switch (e) {
                case 'n':
                    value += '\n';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case '0':
                    value += '\0';
                    break;
                case 'x':
                    append_utf8(value, hex_digits(2));
                    break;
                case 'u':
                    if (js_ && i_ < s_.size() && s_[i_] == '{') {
                        ++i_;
                        append_utf8(value, hex_digits(6));
                        ++i_;
                    } else {
                        append_utf8(value, hex_digits(4));
                    }
                    break;
                case 'U':
                    append_utf8(value, hex_digits(8));
                    break;
                case '\n':
                    ++line_;
                    break;  // a line continuation
                // Covers \", \' and \\, which stand for the character itself.
                default:
                    value += e;
            }
        }
        ++i_;
        return value;
    }

    std::string_view s_;
    bool js_;
    size_t i_ = 0;
    int line_ = 1;
};

// An index past the end is simply no match, so callers can look ahead without checking the size.
// An empty text matches any token of the kind.
bool is(const std::vector<Token>& t, size_t i, Kind kind, std::string_view text = {}) {
    return i < t.size() && t[i].kind == kind && (text.empty() || t[i].text == text);
}

// The literal argument at i: adjacent strings (C++) or strings joined with + (JavaScript),
// followed by "," or ")". Sets i past it.
bool literal_argument(const std::vector<Token>& t, size_t& i, bool javascript, std::string& out) {
    // Works on a copy, so i and out stay as they were when the argument is not a literal.
    size_t j = i;
    std::string text;
    bool any = false;
    // A + is passed only if another string follows. "a" + "b" gives "ab", while "a" + name stops
    // at the + and is refused below.
    while (is(t, j, Kind::String)) {
        text += t[j].text;
        any = true;
        ++j;
        if (javascript && is(t, j, Kind::Punctuation, "+") && is(t, j + 1, Kind::String))
            ++j;
    }
    if (!any || !(is(t, j, Kind::Punctuation, ",") || is(t, j, Kind::Punctuation, ")"))) {
        return false;
    }
    out = std::move(text);
    i = j;
    return true;
}

// Index just past the argument that starts at i (at the "," or ")" that ends it).
size_t skip_argument(const std::vector<Token>& t, size_t i) {
    // Counts open brackets, so in tr(f(a, b), "x") the comma inside f does not end the first
    // argument. If the argument never ends, the result is t.size(), which is() treats as no match.
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].kind != Kind::Punctuation)
            continue;
        const std::string& p = t[i].text;
        if (p == "(" || p == "[" || p == "{") {
            ++depth;
        } else if (p == ")" || p == "]" || p == "}") {
            // A closing bracket at depth 0 belongs to the call itself.
            if (depth == 0)
                return i;
            --depth;
        } else if (p == "," && depth == 0) {
            return i;
        }
    }
    return i;
}

std::vector<SourceText> find(std::string_view source, const std::string& file, bool javascript) {
    const std::vector<Token> t = Lexer(source, javascript).tokens();
    // These functions take their text as the first argument; the names in the next set take it as
    // the second.
    const std::set<std::string> first = javascript ? std::set<std::string>{"qsTr", "QT_TR_NOOP"}
                                                   : std::set<std::string>{"trf", "tr_noop"};
    const std::set<std::string> second =
        javascript ? std::set<std::string>{"qsTranslate", "QT_TRANSLATE_NOOP"}
                   : std::set<std::string>{"tr"};
    std::vector<SourceText> found;
    // Moves on by one token even after a match, so the inner call in trf(tr(lang, "x"), y) is
    // found as well.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != Kind::Identifier || !is(t, i + 1, Kind::Punctuation, "("))
            continue;
        // Counted.text(count, "{n} ...") hands its text on to qsTr.
        const bool counted = javascript && t[i].text == "text" && i >= 2 &&
                             is(t, i - 1, Kind::Punctuation, ".") &&
                             is(t, i - 2, Kind::Identifier, "Counted");
        const bool takes_first = first.count(t[i].text) != 0;
        const bool takes_second = counted || second.count(t[i].text) != 0;
        if (!takes_first && !takes_second)
            continue;
        size_t arg = i + 2;
        std::string text;
        const int line = arg < t.size() ? t[arg].line : t[i].line;
        // A literal first argument is not enough for the second group: in tr("es", "Settings") the
        // comma after "es" shows that the text is still to come.
        if (literal_argument(t, arg, javascript, text)) {
            // tr("text") with the text alone counts too.
            if (takes_first || is(t, arg, Kind::Punctuation, ")")) {
                found.push_back({text, file, line});
                continue;
            }
        }
        if (!takes_second)
            continue;
        // Starts again from the first argument, since literal_argument may have moved arg past it.
        arg = skip_argument(t, i + 2);
        if (!is(t, arg, Kind::Punctuation, ","))
            continue;
        ++arg;
        if (literal_argument(t, arg, javascript, text)) {
            // arg now stands on the mark after the text, so arg - 1 is the last string of the
            // argument.
            found.push_back({text, file, t[arg - 1].line});
        }
    }
    return found;
}

}  // namespace

std::vector<SourceText> cpp_texts(std::string_view source, const std::string& file) {
    return find(source, file, false);
}

std::vector<SourceText> qml_texts(std::string_view source, const std::string& file) {
    return find(source, file, true);
}

// Texts keep their order within a file, but the order of the files is whatever the directory
// iterator gives.
std::vector<SourceText> texts_under(const std::filesystem::path& folder) {
    std::vector<SourceText> all;
    // The iterator would throw for a folder that does not exist.
    if (!std::filesystem::is_directory(folder))
        return all;
    static const std::set<std::string> cpp{".h", ".hpp", ".cpp", ".cc", ".cxx"};
    static const std::set<std::string> qml{".qml", ".js", ".mjs"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string ext = entry.path().extension().string();
        const bool is_cpp = cpp.count(ext) != 0;
        if (!is_cpp && qml.count(ext) == 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string file = entry.path().string();
        std::vector<SourceText> found =
            is_cpp ? cpp_texts(content.str(), file) : qml_texts(content.str(), file);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

}  // namespace orilo::i18n::testing
