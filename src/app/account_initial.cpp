/*
 * Cuts the first code point from a UTF-8 text and upper-cases it.
 */
#include "app/account_initial.h"

#include <QString>

namespace orilo::app {

std::string account_initial(std::string_view text) {
    const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (all.isEmpty())
        return {};
    // Beyond U+FFFF a character takes two UTF-16 units, which must stay together.
    const qsizetype length = all.at(0).isHighSurrogate() && all.size() > 1 ? 2 : 1;
    return all.left(length).toUpper().toStdString();
}

}  // namespace orilo::app
