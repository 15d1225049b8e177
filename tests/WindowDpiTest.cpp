// The DPI the program takes for a window: the system's answer for the window
// where it gives one (Windows 10 1607 and later), else its answer for the
// window's monitor (Windows 8.1), else the screen's.
#include <gtest/gtest.h>

#include <string.h>

#include <windows.h>

#include "KernelImportPatch.h"
#include "platform/ScreenDpi.h"

using namespace testing_support;

namespace {
// A system without GetDpiForWindow, as Windows 8.1 is, whose GetDpiForMonitor
// gives the DPI of the monitor it is asked about.
FARPROC(WINAPI* g_pfnRealGetProcAddress)(HMODULE, LPCSTR) = GetProcAddress;
HRESULT g_monitorResult = S_OK;
HMONITOR g_hAskedMonitor = NULL;
int g_nAskedKind = -1;

HRESULT WINAPI GetDpiForMonitorStandIn(HMONITOR hMonitor, int nKind, UINT* pnDpiX, UINT* pnDpiY) {
    g_hAskedMonitor = hMonitor;
    g_nAskedKind = nKind;
    *pnDpiX = 144;
    *pnDpiY = 144;
    return g_monitorResult;
}

FARPROC WINAPI GetProcAddressStandIn(HMODULE hModule, LPCSTR pszName) {
    if (HIWORD(reinterpret_cast<ULONG_PTR>(pszName)) != 0) {
        if (strcmp(pszName, "GetDpiForWindow") == 0)
            return NULL;
        if (strcmp(pszName, "GetDpiForMonitor") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetDpiForMonitorStandIn));
    }
    return g_pfnRealGetProcAddress(hModule, pszName);
}
}  // namespace

TEST(WindowDpi, WithoutAnAnswerPerWindowTheMonitorsCounts) {
    HWND hWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(hWnd);
    const struct {
        HRESULT result;
        int dpi;
    } cases[] = {
        {S_OK, 144},
        {E_INVALIDARG, GetScreenDpi()},  // no answer: the screen's
    };
    for (const auto& c : cases) {
        g_monitorResult = c.result;
        g_hAskedMonitor = NULL;
        g_nAskedKind = -1;
        int nDpi;
        {
            KernelImportPatch patch("GetProcAddress", reinterpret_cast<ULONG_PTR>(&GetProcAddressStandIn));
            ASSERT_TRUE(patch.Patched());
            nDpi = GetWindowDpi(hWnd);
        }
        EXPECT_EQ(c.dpi, nDpi) << c.result;
        EXPECT_EQ(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), g_hAskedMonitor) << c.result;
        EXPECT_EQ(0, g_nAskedKind) << "the effective DPI, " << c.result;
    }
    DestroyWindow(hWnd);
}
