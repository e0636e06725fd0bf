#include <stdlib.h>

#include "support/qt_app_environment.h"

// No session bus to reach, so that the folder dialog falls back to zenity.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new orilo::testing_support::QtAppEnvironment("turns_app", [] {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orilo-test-bus", 1);
    }));
