#include "platform/ShellOpen.h"

// The interface and class identifiers used below are defined here, as
// mingw-w64's headers give them, rather than taken from its uuid library:
// its objects bring along every other identifier they hold.
#include <initguid.h>

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "platform/Handles.h"
#include "platform/StringConvert.h"
#include "platform/SystemLibrary.h"

namespace {
// The desktop shell's own ShellExecute: the desktop's folder view hands out
// the shell's automation object, which runs in the shell's process.
bool ShellOpenFromDesktop(LPCSTR pszAddress) {
    auto pfnCreate =
        GetSystemProc<HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>("ole32.dll", "CoCreateInstance");
    auto pfnAlloc = GetSystemProc<BSTR WINAPI(const OLECHAR*)>("oleaut32.dll", "SysAllocString");
    auto pfnFree = GetSystemProc<void WINAPI(BSTR)>("oleaut32.dll", "SysFreeString");
    // The objects on the way from the shell's windows to its automation
    // object, released when the function returns, the last one first.
    CInterface<IShellWindows> windows;
    CInterface<IDispatch> desktop;
    CInterface<IServiceProvider> services;
    CInterface<IShellBrowser> browser;
    CInterface<IShellView> view;
    CInterface<IDispatch> background;
    CInterface<IShellFolderViewDual> folderView;
    CInterface<IDispatch> application;
    CInterface<IShellDispatch2> shell;
    VARIANT none = {};
    long hWnd = 0;
    if (!pfnCreate || !pfnAlloc || !pfnFree ||
        FAILED(pfnCreate(CLSID_ShellWindows, NULL, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.ReceiveVoid())) ||
        windows->FindWindowSW(&none, &none, SWC_DESKTOP, &hWnd, SWFO_NEEDDISPATCH, desktop.Receive()) != S_OK ||
        !desktop.IsValid() || FAILED(desktop->QueryInterface(IID_IServiceProvider, services.ReceiveVoid())) ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.ReceiveVoid())) ||
        FAILED(browser->QueryActiveShellView(view.Receive())) || !view.IsValid() ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.ReceiveVoid())) ||
        FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.ReceiveVoid())) ||
        FAILED(folderView->get_Application(application.Receive())) || !application.IsValid() ||
        FAILED(application->QueryInterface(IID_IShellDispatch2, shell.ReceiveVoid())))
        return false;
    VARIANT operation = {}, show = {};
    operation.vt = VT_BSTR;
    operation.bstrVal = pfnAlloc(L"open");
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    BSTR bstrAddress = pfnAlloc(AnsiToWide(pszAddress));
    bool bOpened = bstrAddress && operation.bstrVal &&
                   SUCCEEDED(shell->ShellExecute(bstrAddress, none, none, operation, show));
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
