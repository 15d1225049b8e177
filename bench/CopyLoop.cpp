// The floor for any program that copies file by file through Win32: a bare
// recursive loop of CopyFileA over a tree, timed from inside.
//   copy_loop.exe <source folder> <target folder>
// Prints "files <n> us <microseconds>".
#include <windows.h>
#include <stdio.h>

#include <string>

namespace {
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
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files += CopyFolder(source + "\\" + name, target + "\\" + name);
        } else if (CopyFileA((source + "\\" + name).c_str(), (target + "\\" + name).c_str(), FALSE)) {
            ++files;
        }
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return files;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long files = CopyFolder(argv[1], argv[2]);
    QueryPerformanceCounter(&end);
    printf("files %ld us %lld\n", files, (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    return 0;
}
