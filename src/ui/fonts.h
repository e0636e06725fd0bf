#pragma once

#include <QString>

#include "runtime/result.h"

namespace orilo::ui {

// Registers the fonts the program carries (Geist and Geist Mono, Regular, Medium and SemiBold)
// and makes Geist at 14 px the default. Needs a QGuiApplication; before any QML loads.
Status<QString> register_fonts();

}  // namespace orilo::ui
