/*
 * Lets gtest print a DisplayBlock field by field when a comparison fails, found by
 * argument-dependent lookup.
 */
#pragma once

#include <ostream>

#include "markdown/display_block.h"

namespace orilo::markdown {

inline void PrintTo(const DisplayBlock& b, std::ostream* os) {
    *os << "{kind " << b.kind << ", language \"" << b.language << "\", text \"" << b.text
        << "\", styled \"" << b.styled << "\"}";
}

}  // namespace orilo::markdown
