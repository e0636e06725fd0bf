/*
 * Makes Markdown answers of a chosen shape and size, the same text for the same arguments, and
 * turns shapes into names and back. The text grows by numbered pieces until it reaches the size
 * and is then cut between characters. The names serve as input as well as output: shape_of
 * compares with what shape_name returns, so the two cannot drift apart.
 */
#include "answers.h"

namespace orilo::bench {

std::string answer(Shape shape, std::size_t size) {
    std::string text;
    int n = 0;
    switch (shape) {
        case Shape::Blocks:
            while (text.size() < size) {
                ++n;
                text += "## Step " + std::to_string(n) + ": r\u00e9sum\u00e9 \u2192 plan\n\n";
                text +=
                    "This paragraph has *emphasis*, **strong text**, `inline code` and a "
                    "link to https://example.com/docs/page" +
                    std::to_string(n) +
                    ". It runs over\nseveral lines so that soft breaks appear.\n\n";
                text +=
                    "- first item with `code`\n- second item\n  1. nested one\n  2. nested "
                    "two\n- third item, ~~struck~~\n\n";
                text += "> A quoted remark\n> over two lines.\n\n";
            }
            break;
        case Shape::Paragraph:
            while (text.size() < size) {
                ++n;
                text += "Word " + std::to_string(n) +
                        " of a paragraph that never ends, with *some emphasis*, a `span` and "
                        "**strong words** now and then; ";
            }
            break;
        case Shape::Code:
            text = "```cpp\n";
            while (text.size() < size) {
                ++n;
                text += "    auto value" + std::to_string(n) + " = compute(input[" +
                        std::to_string(n) + "], \"text\");  // step\n";
            }
            break;
        case Shape::Table:
            text = "| name | value | note |\n|---|---:|---|\n";
            while (text.size() < size) {
                ++n;
                text += "| row " + std::to_string(n) + " | " + std::to_string(n * 7) +
                        " | caf\u00e9 `x` **y** |\n";
            }
            break;
    }
    // The loops leave at least size bytes, so text[cut] is at worst the terminating zero. A UTF-8
    // continuation byte there means the cut would split a character: é is C3 A9, so a cut at A9
    // moves back to C3 and drops the letter whole.
    std::size_t cut = size;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

std::string_view shape_name(Shape shape) {
    switch (shape) {
        case Shape::Blocks:
            return "blocks";
        case Shape::Paragraph:
            return "paragraph";
        case Shape::Code:
            return "code";
        case Shape::Table:
            return "table";
    }
    return "";
}

bool shape_of(std::string_view name, Shape& shape) {
    // A new shape must be added to this list too, or its name is not found. On an unknown name the
    // caller's shape stays as it was.
    for (Shape s : {Shape::Blocks, Shape::Paragraph, Shape::Code, Shape::Table}) {
        if (shape_name(s) == name) {
            shape = s;
            return true;
        }
    }
    return false;
}

}  // namespace orilo::bench
