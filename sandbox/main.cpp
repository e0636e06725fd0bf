/*
 * Runs the launcher on the real system calls and returns its status.
 */
#include "sandbox/launcher.h"
#include "sandbox/system.h"

int main(int argc, char** argv) {
    return orilo::sandbox::launch(argc, argv, orilo::sandbox::linux_system());
}
