#pragma once

// Long answers of the shapes a streaming answer takes.

#include <cstddef>
#include <string>
#include <string_view>

namespace orilo::bench {

enum class Shape { Blocks, Paragraph, Code, Table };

// An answer of about `size` bytes, cut at a character.
std::string answer(Shape shape, std::size_t size);

std::string_view shape_name(Shape shape);
bool shape_of(std::string_view name, Shape& shape);

}  // namespace orilo::bench
