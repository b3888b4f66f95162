// The display libraries keep caches for the life of the process (the
// connection's, the input method's bus); those allocations are not ours, so
// the leak checker of a test program that opens SDL windows skips them.
// Include this from exactly one source file of such a program.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX\nleak:libxcb\nleak:libxkbcommon\nleak:libSDL2\nleak:libdbus-1\n";
}
