/*
 * Registers the Qt environment during static initialisation; GoogleTest takes ownership of it.
 */
#include "support/qt_app_environment.h"

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new orilo::testing_support::QtAppEnvironment("ui_test"));
