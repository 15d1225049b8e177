// The floor of the work the install pass must do per file, written straight
// on Win32 without the program's framework: show the target path in a visible
// label, dispatch the messages that are waiting, clear the target's
// attributes and copy the file over it. Like the program it runs with the
// common-controls-6 manifest, and it times itself from inside.
//   prescribed_floor.exe <source folder> <target folder>
// Prints "files <n> us <microseconds>".
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>

#include <string>

namespace {
HWND g_hLabel;

void DispatchWaitingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

long CopyFolder(const std::string& source, const std::string& target) {
    CreateDirectoryA(target.c_str(), NULL);
    long files = 0;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((source + "\\*.*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string to = target + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files += CopyFolder(source + "\\" + name, to);
            continue;
        }
        SetWindowTextA(g_hLabel, to.c_str());
        DispatchWaitingMessages();
        SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (CopyFileA((source + "\\" + name).c_str(), to.c_str(), FALSE))
            ++files;
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return files;
}

// A window of the setup dialog's size with a label styled as its file label.
HWND CreateProgressWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "PrescribedFloor";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "Floor", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100,
                                390, 190, NULL, NULL, wc.hInstance, NULL);
    g_hLabel = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX |
                                   SS_CENTERIMAGE | SS_SUNKEN, 15, 120, 345, 24, hWnd, NULL, wc.hInstance, NULL);
    SendMessageA(g_hLabel, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    UpdateWindow(hWnd);
    DispatchWaitingMessages();
    return hWnd;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    HWND hWnd = CreateProgressWindow();
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long files = CopyFolder(argv[1], argv[2]);
    QueryPerformanceCounter(&end);
    DestroyWindow(hWnd);
    printf("files %ld us %lld\n", files, (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    return 0;
}
