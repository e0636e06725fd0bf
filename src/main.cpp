#include <cstdio>

int main() {
    std::fprintf(stderr, "orilo-desktop %s: the main window is not built yet.\n", ORILO_VERSION);
    return 0;
}
