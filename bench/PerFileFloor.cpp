// The floor of the work the install pass must do per file, written straight
// on Win32 without the program's framework: show the target path in a visible
// label and dispatch the messages that are waiting; then, in a folder that
// was there, look at what stands at the target's name, copy the file beside
// it under a temporary name and move the copy into place in one rename,
// replacing only a file that was there. A folder that was not there is built
// under a temporary name, its files copied straight in, and renamed into
// place once, before its first sub-folder or at its end. Like the program it
// runs with the common-controls-6 manifest, and it times itself from inside.
//   per_file_floor.exe <source folder> <target folder>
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

void ShowTarget(const std::string& to) {
    SetWindowTextA(g_hLabel, to.c_str());
    DispatchWaitingMessages();
}

// What the install pass must do for one file in a folder that was there.
bool CopyIntoPlace(const std::string& from, const std::string& to) {
    ShowTarget(to);
    const bool replace = GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::string temp = to.substr(0, to.rfind('\\') + 1) + "~vsetup000";
    if (!CopyFileA(from.c_str(), temp.c_str(), TRUE))
        return false;
    return MoveFileExA(temp.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)) !=
           FALSE;
}

// The tree below source into target, which is there already unless built
// is its temporary name; returns the number of files copied.
long CopyFolder(const std::string& source, const std::string& target, std::string built) {
    long files = 0;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((source + "\\*.*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string from = source + "\\" + name, to = target + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!built.empty())
                    MoveFileExA(built.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
                built.clear();
                std::string sub;
                if (GetFileAttributesA(to.c_str()) == INVALID_FILE_ATTRIBUTES) {
                    sub = target + "\\~vsetup000";
                    CreateDirectoryA(sub.c_str(), NULL);
                }
                files += CopyFolder(from, to, sub);
            } else if (built.empty()) {
                files += CopyIntoPlace(from, to);
            } else {
                ShowTarget(to);
                files += CopyFileA(from.c_str(), (built + "\\" + name).c_str(), TRUE) != FALSE;
            }
        } while (FindNextFileA(hFind, &data));
        FindClose(hFind);
    }
    if (!built.empty())
        MoveFileExA(built.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    return files;
}

// A window of the setup dialog's size with a label styled as its file label.
HWND CreateProgressWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "PerFileFloor";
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
    // The target folder itself is made at its name, as the program makes it.
    CreateDirectoryA(argv[2], NULL);
    long files = CopyFolder(argv[1], argv[2], "");
    QueryPerformanceCounter(&end);
    DestroyWindow(hWnd);
    printf("files %ld us %lld\n", files, (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    return 0;
}
