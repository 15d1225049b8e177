/*
 * Makes, reads and lists files for the tests, with two sets of calls. The wide functions pass
 * their paths through Long, so they work past MAX_PATH, while Listing and Content take ANSI paths.
 * A failed read comes back as false, an empty list or a marker text; the wide functions that make
 * files and folders report nothing. The link functions start a Unix command and then wait for its
 * effect on the disk.
 */
#include "FileSystemSupport.h"

#include <algorithm>

namespace testing_support {

namespace {
// The \\?\ form takes paths of any length.
std::wstring Long(const std::wstring& path) { return path.compare(0, 4, L"\\\\?\\") == 0 ? path : L"\\\\?\\" + path; }
}  // namespace

void MakeFoldersWide(const std::wstring& path) {
    // Starting at 3 skips a drive root such as C:\, so C:\a\b makes C:\a in the loop and C:\a\b
    // after it. Results are ignored, since a folder that already exists makes the call fail too.
    for (size_t i = 3; i < path.size(); ++i)
        if (path[i] == L'\\')
            CreateDirectoryW(Long(path.substr(0, i)).c_str(), NULL);
    CreateDirectoryW(Long(path).c_str(), NULL);
}

void WriteFileWide(const std::wstring& path, const std::string& content) {
    MakeFoldersWide(path.substr(0, path.find_last_of(L'\\')));
    HANDLE hFile = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(hFile, content.data(), static_cast<DWORD>(content.size()), &written, NULL);
    CloseHandle(hFile);
}

bool ReadFileWide(const std::wstring& path, std::string* content) {
    HANDLE hFile = CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    // Cleared only once the file is open, so a failed open leaves the caller's text as it was.
    content->clear();
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(hFile, buffer, sizeof(buffer), &n, NULL) && n > 0)
        content->append(buffer, n);
    CloseHandle(hFile);
    return true;
}

bool FolderExistsWide(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(Long(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((folder + "*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    // The order FindNextFileA gives depends on the file system; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Content(const std::string& path) {
    std::string content;
    return ReadFile(path, &content) ? content : "(missing)";
}

namespace {
// Wine starts a Unix program in the Unix folder of the current folder, and
// its process handle tells neither its end nor its exit code: the effect is
// waited for instead.
bool RunUnixCommand(const std::string& folder, const std::string& command, const std::string& path, bool appears) {
    ChildProcess process(command, folder);
    return process.Started() &&
           WaitUntil([&] { return (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) == appears; }, 10000, 10);
}
}  // namespace

bool MakeUnixLink(const std::string& folder, const std::string& name, const std::string& target) {
    return RunUnixCommand(folder, "/bin/ln -s " + target + " " + name, folder + "\\" + name, true);
}

bool RemoveUnixLink(const std::string& folder, const std::string& name) {
    return RunUnixCommand(folder, "/bin/rm " + name, folder + "\\" + name, false);
}

}  // namespace testing_support
