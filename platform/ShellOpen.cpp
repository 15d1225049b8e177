#include "platform/ShellOpen.h"

// The interface and class identifiers used below are defined here, as
// mingw-w64's headers give them, rather than taken from its uuid library:
// its objects bring along every other identifier they hold.
#include <initguid.h>

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "platform/StringConvert.h"
#include "platform/SystemLibrary.h"

namespace {
// Releases the interface it holds; As gives it as the interface it was
// asked for.
class CInterface {
public:
    CInterface() : m_p(NULL) {}
    ~CInterface() {
        if (m_p)
            m_p->Release();
    }
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;
    template <class T>
    T* As() const {
        return static_cast<T*>(m_p);
    }
    template <class T>
    T** Out() {
        return reinterpret_cast<T**>(&m_p);
    }
    void** OutVoid() { return reinterpret_cast<void**>(&m_p); }

private:
    IUnknown* m_p;
};

// The desktop shell's own ShellExecute: the desktop's folder view hands out
// the shell's automation object, which runs in the shell's process.
bool ShellOpenFromDesktop(LPCSTR pszAddress) {
    auto pfnCreate =
        GetSystemProc<HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>("ole32.dll", "CoCreateInstance");
    auto pfnAlloc = GetSystemProc<BSTR WINAPI(const OLECHAR*)>("oleaut32.dll", "SysAllocString");
    auto pfnFree = GetSystemProc<void WINAPI(BSTR)>("oleaut32.dll", "SysFreeString");
    // The objects on the way from the shell's windows to its automation
    // object, released when the function returns, the last one first.
    CInterface windows;
    CInterface desktop;
    CInterface services;
    CInterface browser;
    CInterface view;
    CInterface background;
    CInterface folderView;
    CInterface application;
    CInterface shell;
    VARIANT none = {};
    long hWnd = 0;
    if (!pfnCreate || !pfnAlloc || !pfnFree ||
        FAILED(pfnCreate(CLSID_ShellWindows, NULL, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.OutVoid())) ||
        windows.As<IShellWindows>()->FindWindowSW(&none, &none, SWC_DESKTOP, &hWnd, SWFO_NEEDDISPATCH,
                                                  desktop.Out<IDispatch>()) != S_OK ||
        !desktop.As<IUnknown>() ||
        FAILED(desktop.As<IUnknown>()->QueryInterface(IID_IServiceProvider, services.OutVoid())) ||
        FAILED(services.As<IServiceProvider>()->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                                             browser.OutVoid())) ||
        FAILED(browser.As<IShellBrowser>()->QueryActiveShellView(view.Out<IShellView>())) || !view.As<IUnknown>() ||
        FAILED(view.As<IShellView>()->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) ||
        FAILED(background.As<IUnknown>()->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())) ||
        FAILED(folderView.As<IShellFolderViewDual>()->get_Application(application.Out<IDispatch>())) ||
        !application.As<IUnknown>() ||
        FAILED(application.As<IUnknown>()->QueryInterface(IID_IShellDispatch2, shell.OutVoid())))
        return false;
    VARIANT operation = {}, show = {};
    operation.vt = VT_BSTR;
    operation.bstrVal = pfnAlloc(L"open");
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    BSTR bstrAddress = pfnAlloc(AnsiToWide(pszAddress));
    bool bOpened = bstrAddress && operation.bstrVal &&
                   SUCCEEDED(shell.As<IShellDispatch2>()->ShellExecute(bstrAddress, none, none, operation, show));
    pfnFree(bstrAddress);
    pfnFree(operation.bstrVal);
    return bOpened;
}
}  // namespace

void ShellOpen(LPCSTR pszAddress) {
    auto pfnInit = GetSystemProc<HRESULT WINAPI(LPVOID, DWORD)>("ole32.dll", "CoInitializeEx");
    auto pfnUninit = GetSystemProc<void WINAPI()>("ole32.dll", "CoUninitialize");
    bool bOpened = false;
    if (pfnInit && pfnUninit && SUCCEEDED(pfnInit(NULL, COINIT_APARTMENTTHREADED))) {
        bOpened = ShellOpenFromDesktop(pszAddress);
        pfnUninit();
    }
    if (bOpened)
        return;
    // No desktop shell to ask (none runs, or it cannot be reached): the
    // shell of this process, which runs the browser as this process's user.
    auto pfnShellExecute =
        GetSystemProc<HINSTANCE WINAPI(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT)>("shell32.dll", "ShellExecuteA");
    if (pfnShellExecute)
        pfnShellExecute(NULL, "open", pszAddress, NULL, NULL, SW_SHOWNORMAL);
}
