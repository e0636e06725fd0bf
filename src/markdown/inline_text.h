#pragma once

// The plain and the styled text of a block's Markdown (see markdown.h for the styled form).

#include <string>
#include <string_view>

namespace orilo::markdown {

struct BlockTexts {
    std::string styled;
    std::string plain;
};

// Both texts at once, from one parse.
BlockTexts block_texts(std::string_view text);

// The body of a styled text, between its start (style element and paragraph tag) and its end.
std::string_view styled_body(std::string_view styled);
// The styled text of a body given in two parts.
std::string styled_of(std::string_view body, std::string_view more);

// Whether a part of a paragraph, converted on its own, reads the same whatever follows it in
// the paragraph: nothing in it that may pair with a later character (an emphasis or code
// delimiter, a bracket, an escape, markup or an entity) was left unpaired outside code.
bool settled(std::string_view styled_body);

// Whether a link's address may become a link: a web or mail address.
bool is_web_or_mail_address(std::string_view url);

}  // namespace orilo::markdown
