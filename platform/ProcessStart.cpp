// The process's first code in the gcc and clang builds, in place of
// mingw-w64's start-up objects, which bring their own exception filter,
// thread-local storage support, argument parsing and unwind tables: several
// kilobytes that setup.exe never uses. What the program needs of them is done
// here: the static constructors run, WinMain gets what Windows documents it
// gets, and exit() runs the static destructors (registered with atexit by the
// constructors) and ends the process with WinMain's result. msvcrt.dll
// initialises itself when it is loaded, so the C run-time needs nothing more.
// Built without the stack protector: the canary is seeded by one of the
// constructors run here.
#include <windows.h>

#include <stdlib.h>

typedef void (*PFN_STATIC_CONSTRUCTOR)();

extern "C" {
// The linker's table of static constructors: a -1 or a count, the
// constructors, and a null entry after the last one.
extern PFN_STATIC_CONSTRUCTOR __CTOR_LIST__[];

void WinMainCRTStartup();

// A static object's destructor, handed over by its constructor, joins the
// functions that msvcrt.dll's exit() calls, last registered first.
int atexit(void (*pfnDestructor)()) {
    return _onexit(reinterpret_cast<_onexit_t>(pfnDestructor)) ? 0 : -1;
}
}

namespace {
// The constructors run from the end of the table to its start, in the order
// the toolchains' own start-up code runs them.
void RunStaticConstructors() {
    PFN_STATIC_CONSTRUCTOR* pEnd = __CTOR_LIST__ + 1;
    while (*pEnd)
        ++pEnd;
    while (--pEnd > __CTOR_LIST__)
        (*pEnd)();
}

// The command line after the program's name (quoted or up to the first
// blank) and the blanks that follow it, as WinMain has always received it.
LPSTR CommandLineArguments() {
    LPSTR p = ::GetCommandLineA();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            ++p;
        if (*p == '"')
            ++p;
    } else {
        while (*p > ' ')
            ++p;
    }
    while (*p && *p <= ' ')
        ++p;
    return p;
}

int StartupShowCommand() {
    STARTUPINFOA si;
    si.dwFlags = 0;
    ::GetStartupInfoA(&si);
    return (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWDEFAULT;
}
}  // namespace

void WinMainCRTStartup() {
    RunStaticConstructors();
    exit(WinMain(::GetModuleHandleA(NULL), NULL, CommandLineArguments(), StartupShowCommand()));
}
