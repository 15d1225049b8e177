#pragma once
// The bare copy loop's folder walk: creates each target folder and hands
// every file, source and target path, to the copy step; returns the number
// of files the step reports copied.
#include <windows.h>

#include <string>

template <typename CopyStep>
long WalkTree(const std::string& source, const std::string& target, CopyStep copy) {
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
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files += WalkTree(source + "\\" + name, target + "\\" + name, copy);
        else if (copy(source + "\\" + name, target + "\\" + name))
            ++files;
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return files;
}
