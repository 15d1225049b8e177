// The floor for any program that copies file by file through Win32: a bare
// recursive loop of CopyFileA over a tree, timed from inside.
//   copy_loop.exe <source folder> <target folder>
// Prints "files <n> us <microseconds>".
#include <windows.h>
#include <stdio.h>

#include <string>

#include "TreeWalk.h"

namespace {
bool Copy(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE; }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long files = WalkTree(argv[1], argv[2], Copy);
    QueryPerformanceCounter(&end);
    printf("files %ld us %lld\n", files, (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    return 0;
}
