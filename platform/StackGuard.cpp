// The canary and the failure path of gcc's and clang's stack protector, in
// place of libssp's: libssp seeds its canary through the CryptoAPI at start-up,
// which loads a crypto provider and its DLLs by the search path before the
// program can restrict it, so a DLL planted beside setup.exe would be loaded.
// The seed here is made, as Visual C++'s cookie is, from the clock, the ids
// and the stack address, and needs no DLL beyond kernel32.
// Built without the stack protector: the canary changes under its feet.
#include <windows.h>

#include <stdint.h>

extern "C" {
// Zero until the static constructor below seeds it, which only the frames
// of earlier constructors see, each whole.
uintptr_t __stack_chk_guard;

// A protected frame was overwritten: end at once, with the code Windows uses
// for a broken stack cookie, before anything on that stack runs again.
void __stack_chk_fail() {
    ::TerminateProcess(::GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
}
}

namespace {
uintptr_t MakeCanary() {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    uintptr_t canary = ft.dwLowDateTime ^ ft.dwHighDateTime;
    canary ^= ::GetCurrentProcessId() << 16;
    canary ^= ::GetCurrentThreadId();
    canary ^= ::GetTickCount() << 8;
    canary ^= counter.LowPart ^ counter.HighPart;
    canary ^= reinterpret_cast<uintptr_t>(&counter);
    // A zero byte at the bottom stops string copies from running past it.
    return canary & ~static_cast<uintptr_t>(0xFF);
}

// Runs with the program's static constructors, before WinMain.
class CCanarySeed {
public:
    CCanarySeed() { __stack_chk_guard = MakeCanary(); }
} g_canarySeed;
}  // namespace
