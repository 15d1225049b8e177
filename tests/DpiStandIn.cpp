/*
 * Makes a program see another DPI, by three separate means: a registry value for programs that
 * start later, replaced code in GetDpiForWindow for a process already running, and a WM_DPICHANGED
 * message sent to a window. The first two last as long as their objects, which save the earlier
 * state when made and use it to restore that state when destroyed. Replacing the code tells no
 * window about the change; the message does, so the new answer should be in place before the
 * message is sent.
 */
#include "DpiStandIn.h"

#include <tlhelp32.h>

#include <cstring>

namespace testing_support {

ScreenDpiSetting::ScreenDpiSetting(DWORD dpi) {
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, NULL, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, NULL,
                    &m_hKey, NULL);
    DWORD size = sizeof(m_previous);
    // Whether the value existed is kept apart from the value itself, so that the destructor can
    // delete an entry that was not there before instead of leaving one behind.
    m_hadPrevious = RegQueryValueExA(m_hKey, "LogPixels", NULL, NULL, reinterpret_cast<BYTE*>(&m_previous), &size) ==
                    ERROR_SUCCESS;
    Set(dpi);
}

ScreenDpiSetting::~ScreenDpiSetting() {
    if (m_hadPrevious)
        Set(m_previous);
    else
        RegDeleteValueA(m_hKey, "LogPixels");
    RegCloseKey(m_hKey);
}

void ScreenDpiSetting::Set(DWORD dpi) {
    RegSetValueExA(m_hKey, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
}

namespace {
// Where a module lies in a process.
BYTE* ModuleBase(DWORD processId, const char* name) {
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return NULL;
    BYTE* base = NULL;
    MODULEENTRY32 entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(hSnapshot, &entry); more && !base; more = Module32Next(hSnapshot, &entry))
        if (lstrcmpiA(entry.szModule, name) == 0)
            base = entry.modBaseAddr;
    CloseHandle(hSnapshot);
    return base;
}
}  // namespace

WindowDpiStandIn::WindowDpiStandIn(DWORD processId, UINT dpi) {
    HMODULE hUser32 = GetModuleHandleA("user32.dll");
    BYTE* local = reinterpret_cast<BYTE*>(reinterpret_cast<void*>(GetProcAddress(hUser32, "GetDpiForWindow")));
    BYTE* remoteBase = ModuleBase(processId, "user32.dll");
    m_hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                             FALSE, processId);
    if (!local || !remoteBase || !m_hProcess)
        return;
    // The module may be loaded at different addresses in the two processes, but the function's
    // distance from its start is the same when both have loaded the same user32: 0x1230 past the
    // base here is 0x1230 past the base there.
    BYTE* function = remoteBase + (local - reinterpret_cast<BYTE*>(hUser32));
    SIZE_T read = 0;
    if (!ReadProcessMemory(m_hProcess, function, m_original, sizeof(m_original), &read) || read != sizeof(m_original))
        return;
    // Set only once the original bytes are completely read, so the destructor never writes back
    // bytes it does not have.
    m_pFunction = function;
    Answer(dpi);
}

WindowDpiStandIn::~WindowDpiStandIn() {
    if (m_pFunction)
        Write(m_original);
    if (m_hProcess)
        CloseHandle(m_hProcess);
}

void WindowDpiStandIn::Answer(UINT dpi) {
    // mov eax, dpi; ret 4 (GetDpiForWindow takes one argument, stdcall)
    BYTE code[sizeof(m_original)] = {0xB8, 0, 0, 0, 0, 0xC2, 0x04, 0x00};
    // The number goes in behind the opcode byte, lowest byte first: for 144 the eight bytes become
    // B8 90 00 00 00 C2 04 00.
    memcpy(code + 1, &dpi, sizeof(dpi));
    if (m_pFunction && !Write(code))
        m_pFunction = NULL;
}

bool WindowDpiStandIn::Write(const BYTE* bytes) {
    DWORD protect = 0;
    if (!VirtualProtectEx(m_hProcess, m_pFunction, sizeof(m_original), PAGE_EXECUTE_READWRITE, &protect))
        return false;
    SIZE_T written = 0;
    BOOL ok = WriteProcessMemory(m_hProcess, m_pFunction, bytes, sizeof(m_original), &written);
    // The old protection comes back whether or not the write succeeded. The call fails without a
    // place for the previous value, so the same variable serves for both.
    VirtualProtectEx(m_hProcess, m_pFunction, sizeof(m_original), protect, &protect);
    FlushInstructionCache(m_hProcess, m_pFunction, sizeof(m_original));
    return ok && written == sizeof(m_original);
}

void SendDpiChanged(HWND hWnd, UINT dpi, const RECT& suggested) {
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    WPARAM wParam = MAKEWPARAM(dpi, dpi);
    if (processId == GetCurrentProcessId()) {
        RECT sent = suggested;
        SendMessageA(hWnd, WM_DPICHANGED, wParam, reinterpret_cast<LPARAM>(&sent));
        return;
    }
    // The message carries a bare pointer, which nobody copies between
    // processes: the rectangle is put into the window's process.
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    void* remote = hProcess ? VirtualAllocEx(hProcess, NULL, sizeof(suggested), MEM_COMMIT | MEM_RESERVE,
                                             PAGE_READWRITE)
                            : NULL;
    // SendMessage returns only after the window has handled the message, so the rectangle can be
    // freed straight afterwards.
    if (remote && WriteProcessMemory(hProcess, remote, &suggested, sizeof(suggested), NULL))
        SendMessageA(hWnd, WM_DPICHANGED, wParam, reinterpret_cast<LPARAM>(remote));
    if (remote)
        VirtualFreeEx(hProcess, remote, 0, MEM_RELEASE);
    if (hProcess)
        CloseHandle(hProcess);
}

}  // namespace testing_support
