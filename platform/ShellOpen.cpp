#include "platform/ShellOpen.h"

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "platform/SystemLibrary.h"

namespace {
// Releases the interface it holds.
template <class T>
class CInterface {
public:
    CInterface() : m_p(NULL) {}
    ~CInterface() {
        if (m_p)
            m_p->Release();
    }
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;
    T* operator->() const { return m_p; }
    T** Out() { return &m_p; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_p); }
    bool Empty() const { return m_p == NULL; }

private:
    T* m_p;
};

template <class T>
T* SystemProc(LPCSTR pszLibrary, LPCSTR pszProc) {
    return reinterpret_cast<T*>(reinterpret_cast<void*>(GetSystemProc(pszLibrary, pszProc)));
}

// A BSTR of the ANSI text, freed with the object.
class CBstr {
public:
    explicit CBstr(LPCSTR psz) : m_bstr(NULL), m_pfnFree(SystemProc<void WINAPI(BSTR)>("oleaut32.dll", "SysFreeString")) {
        auto pfnAlloc = SystemProc<BSTR WINAPI(const OLECHAR*, UINT)>("oleaut32.dll", "SysAllocStringLen");
        int nChars = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, NULL, 0);
        if (!pfnAlloc || !m_pfnFree || nChars <= 0)
            return;
        m_bstr = pfnAlloc(NULL, static_cast<UINT>(nChars - 1));
        if (m_bstr)
            ::MultiByteToWideChar(CP_ACP, 0, psz, -1, m_bstr, nChars);
    }
    ~CBstr() {
        if (m_bstr)
            m_pfnFree(m_bstr);
    }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    BSTR Get() const { return m_bstr; }

private:
    BSTR m_bstr;
    void(WINAPI* m_pfnFree)(BSTR);
};

// The desktop shell's own ShellExecute: the desktop's folder view hands out
// the shell's automation object, which runs in the shell's process.
bool ShellOpenFromDesktop(LPCSTR pszAddress) {
    auto pfnCreate = SystemProc<HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>("ole32.dll",
                                                                                             "CoCreateInstance");
    CInterface<IShellWindows> windows;
    if (!pfnCreate || FAILED(pfnCreate(CLSID_ShellWindows, NULL, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                       windows.OutVoid())))
        return false;
    VARIANT none = {};
    long hWnd = 0;
    CInterface<IDispatch> desktop;
    if (windows->FindWindowSW(&none, &none, SWC_DESKTOP, &hWnd, SWFO_NEEDDISPATCH, desktop.Out()) != S_OK ||
        desktop.Empty())
        return false;
    CInterface<IServiceProvider> services;
    CInterface<IShellBrowser> browser;
    CInterface<IShellView> view;
    CInterface<IDispatch> background;
    CInterface<IShellFolderViewDual> folderView;
    CInterface<IDispatch> application;
    CInterface<IShellDispatch2> shell;
    if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.OutVoid())) ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())) ||
        FAILED(browser->QueryActiveShellView(view.Out())) || view.Empty() ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) ||
        FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())) ||
        FAILED(folderView->get_Application(application.Out())) || application.Empty() ||
        FAILED(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid())))
        return false;
    CBstr address(pszAddress), verb("open");
    if (!address.Get() || !verb.Get())
        return false;
    VARIANT operation = {}, show = {};
    operation.vt = VT_BSTR;
    operation.bstrVal = verb.Get();
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    return SUCCEEDED(shell->ShellExecute(address.Get(), none, none, operation, show));
}
}  // namespace

void ShellOpen(LPCSTR pszAddress) {
    auto pfnInit = SystemProc<HRESULT WINAPI(LPVOID, DWORD)>("ole32.dll", "CoInitializeEx");
    auto pfnUninit = SystemProc<void WINAPI()>("ole32.dll", "CoUninitialize");
    HRESULT hrInit = pfnInit && pfnUninit ? pfnInit(NULL, COINIT_APARTMENTTHREADED) : E_FAIL;
    bool bOpened = SUCCEEDED(hrInit) && ShellOpenFromDesktop(pszAddress);
    if (SUCCEEDED(hrInit))
        pfnUninit();
    if (bOpened)
        return;
    // No desktop shell to ask (none runs, or it cannot be reached): the
    // shell of this process, which runs the browser as this process's user.
    auto pfnShellExecute =
        SystemProc<HINSTANCE WINAPI(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT)>("shell32.dll", "ShellExecuteA");
    if (pfnShellExecute)
        pfnShellExecute(NULL, "open", pszAddress, NULL, NULL, SW_SHOWNORMAL);
}
