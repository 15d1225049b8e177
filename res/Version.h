// The program's version, in one place: the resource script's version block
// reads these macros, and the build writes them into the manifest's
// assembly identity (cmake/CompactManifest.cmake).
#pragma once

#define SETUP_VER_MAJOR 1
#define SETUP_VER_MINOR 0
#define SETUP_VER_BUILD 304
#define SETUP_VER_REVISION 322

// "1, 0, 304, 322", as the version block's texts write it.
#define SETUP_VER_TEXT_OF_(a, b, c, d) #a ", " #b ", " #c ", " #d
#define SETUP_VER_TEXT_OF(a, b, c, d) SETUP_VER_TEXT_OF_(a, b, c, d)
#define SETUP_VERSION_TEXT SETUP_VER_TEXT_OF(SETUP_VER_MAJOR, SETUP_VER_MINOR, SETUP_VER_BUILD, SETUP_VER_REVISION)
