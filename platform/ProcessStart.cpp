// The process's entry point in the gcc and clang builds, the code Windows
// runs first; it calls WinMain (platform/WinMain.cpp). It takes the place of
// mingw-w64's start-up objects, which bring their own exception filter,
// thread-local storage support, argument parsing and unwind tables, none of
// which setup.exe uses. What the program needs of them is done here: the C
// run-time is set up for a windowed program, the static constructors run,
// WinMain gets what Windows documents it gets, and exit() runs the static
// destructors (registered with atexit by the constructors) and ends the
// process with WinMain's result. msvcrt.dll initialises itself when it is
// loaded; the rest of that start-up code serves what the program does not
// have (thread-local data, floating point, main's arguments).
// Built without the stack protector: the canary is seeded by one of the
// constructors run here.
#include <windows.h>

#include <stdint.h>
#include <stdlib.h>

typedef void (*StaticConstructorFn)();

extern "C" {
// The linker's table of static constructors: a -1 or a count, the
// constructors, and a null entry after the last one.
extern StaticConstructorFn __CTOR_LIST__[];

void WinMainCRTStartup();

// msvcrt.dll's own start-up entry: how the C run-time reports its fatal
// errors (2: in a message box, the way of a windowed program).
void __cdecl __set_app_type(int nAppType);
// The application type of a windowed program (msvcrt.dll's _GUI_APP).
const int kGuiApp = 2;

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
    StaticConstructorFn* pEnd = __CTOR_LIST__ + 1;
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

// An invalid argument to a C run-time function makes the function fail with
// its error code instead of ending the process.
void __cdecl IgnoreInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int, uintptr_t) {}

// The C run-time set up as the toolchain's start-up code left it for a
// windowed program. The handler is set through msvcrt.dll itself: the import
// library's stand-in would bring its own unwind tables.
void SetUpRuntime() {
    __set_app_type(kGuiApp);
    typedef _invalid_parameter_handler(__cdecl * SetHandlerFn)(_invalid_parameter_handler);
    SetHandlerFn pfnSetHandler = reinterpret_cast<SetHandlerFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("msvcrt.dll"), "_set_invalid_parameter_handler")));
    if (pfnSetHandler)
        pfnSetHandler(IgnoreInvalidParameter);
}

int StartupShowCommand() {
    STARTUPINFOA si;
    si.dwFlags = 0;
    ::GetStartupInfoA(&si);
    return (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWDEFAULT;
}
}  // namespace

void WinMainCRTStartup() {
    SetUpRuntime();
    RunStaticConstructors();
    exit(WinMain(::GetModuleHandleA(NULL), NULL, CommandLineArguments(), StartupShowCommand()));
}
