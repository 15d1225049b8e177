#pragma once
// File-system helpers for the tests that need what the ANSI helpers of
// TestSupport.h cannot make: names outside the ANSI code page, paths past
// MAX_PATH (written through the \\?\ form) and Unix commands such as `ln -s`.
#include <windows.h>

#include <string>

namespace testing_support {

// The ANSI text in wide characters.
std::wstring Widen(const std::string& text);

// Writes the bytes, creating the folders along the path; any length.
void WriteFileWide(const std::wstring& path, const std::string& content);
void MakeFoldersWide(const std::wstring& path);
bool ReadFileWide(const std::wstring& path, std::string* content);
bool FolderExistsWide(const std::wstring& path);

// Makes (removes) a Unix symbolic link named name in the folder, pointing
// at target, a path relative to the folder, as `ln -s` inside a package does.
bool MakeUnixLink(const std::string& folder, const std::string& name, const std::string& target);
bool RemoveUnixLink(const std::string& folder, const std::string& name);

}  // namespace testing_support
