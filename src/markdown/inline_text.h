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

// Whether a link's address may become a link: a web or mail address.
bool is_web_or_mail_address(std::string_view url);

}  // namespace orilo::markdown
