#include "DialogDriver.h"

#include <stdio.h>
#include <stdlib.h>

#include "Settings.h"
#include "TestSupport.h"

namespace testing_support {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(pollMs);
    }
    return true;
}

HWND FindProgramDialog(DWORD processId, int markerId) { return FindVisibleDialog(processId, SETUP_TITLE, markerId); }

HWND WaitForProgramDialog(DWORD processId, int markerId, DWORD timeoutMs) {
    // Wine's first start in a fresh prefix is slow.
    HWND hDlg = NULL;
    WaitUntil([&] { return (hDlg = FindProgramDialog(processId, markerId)) != NULL; }, timeoutMs);
    return hDlg;
}

HWND FindMessageBox(DWORD processId, const char* caption) { return FindVisibleDialog(processId, caption, 0xFFFF); }

std::string ItemText(HWND hDlg, int id) { return ControlText(GetDlgItem(hDlg, id)); }

std::wstring ItemTextW(HWND hDlg, int id) { return ControlTextW(GetDlgItem(hDlg, id)); }

bool ItemVisible(HWND hDlg, int id) { return IsWindowVisible(GetDlgItem(hDlg, id)) != FALSE; }

bool ItemEnabled(HWND hDlg, int id) { return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE; }

void Press(HWND hDlg, int id) { PostMessageA(GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

void Click(HWND hDlg, int id) {
    // A user clicks what is there and enabled, and the click activates the
    // window first.
    WaitUntil([&] { return IsWindowEnabled(hDlg) && IsWindowEnabled(GetDlgItem(hDlg, id)); }, 5000);
    SetForegroundWindow(hDlg);
    WaitUntil([&] { return GetForegroundWindow() == hDlg; }, 2000);
    // A window that has just come up is clickable once it is on the screen;
    // no user is faster than this.
    Sleep(250);
    RECT rect;
    GetWindowRect(GetDlgItem(hDlg, id), &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

bool ClickToClose(HWND hDlg, int id) {
    for (int attempt = 0; attempt < 4 && IsWindow(hDlg); ++attempt) {
        Click(hDlg, id);
        if (WaitUntil([&] { return !IsWindow(hDlg); }, 3000))
            return true;
    }
    return !IsWindow(hDlg);
}

std::string CloseMessageBox(HWND hBox) {
    std::string text = ItemText(hBox, 0xFFFF);
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, IDOK)));
    WaitUntil([&] { return !IsWindow(hBox); }, 5000);
    return text;
}

std::string WindowsPathOf(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

void SaveScreenshot(HWND hWnd, const std::string& name) {
    const char* folder = getenv("SETUP_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::string target = WindowsPathOf(folder);
    MakeFolders(target);
    RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(150);

    RECT rect;
    GetWindowRect(hWnd, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    HDC hScreen = GetDC(NULL);
    HDC hMemory = CreateCompatibleDC(hScreen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP hBitmap = CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
    BitBlt(hMemory, 0, 0, width, height, hScreen, rect.left, rect.top, SRCCOPY);
    SelectObject(hMemory, hOld);

    DWORD stride = ((width * 3 + 3) & ~3);
    DWORD imageSize = stride * height;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + imageSize;
    FILE* out = fopen((target + "\\" + name + ".bmp").c_str(), "wb");
    if (out) {
        fwrite(&file, sizeof(file), 1, out);
        fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
        fwrite(bits, 1, imageSize, out);
        fclose(out);
    }
    DeleteObject(hBitmap);
    DeleteDC(hMemory);
    ReleaseDC(NULL, hScreen);
}

BrowserRecorder::BrowserRecorder() {
    const char* recorder = getenv("SETUP_BROWSER_RECORDER");
    const char* log = getenv("SETUP_BROWSER_LOG");
    if (!recorder || !log)
        return;
    m_log = WindowsPathOf(log);
    DeleteFileA(m_log.c_str());
    HKEY hKey = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey,
                        NULL) == ERROR_SUCCESS) {
        RegSetValueExA(hKey, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(recorder),
                       static_cast<DWORD>(strlen(recorder) + 1));
        RegCloseKey(hKey);
    }
}

std::vector<std::string> BrowserRecorder::Addresses() {
    std::vector<std::string> addresses;
    std::string content;
    if (m_log.empty() || !ReadFile(m_log, &content))
        return addresses;
    size_t start = 0;
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1)
        addresses.push_back(content.substr(start, end - start));
    return addresses;
}

std::vector<std::string> BrowserRecorder::WaitForAddresses(size_t n, DWORD timeoutMs) {
    WaitUntil([&] { return Addresses().size() >= n; }, timeoutMs);
    return Addresses();
}

}  // namespace testing_support
