#pragma once
// File-system helpers for the tests that need what the ANSI helpers of
// TestSupport.h cannot make: names outside the ANSI code page, paths past
// MAX_PATH (written through the \\?\ form) and Unix commands such as `ln -s`.
#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace testing_support {

// Writes the bytes, creating the folders along the path; any length.
void WriteFileWide(const std::wstring& path, const std::string& content);
void MakeFoldersWide(const std::wstring& path);
bool ReadFileWide(const std::wstring& path, std::string* content);
bool FolderExistsWide(const std::wstring& path);

// The names in a folder (ending with a backslash), sorted: what a user sees
// in it, temporary files too.
std::vector<std::string> Listing(const std::string& folder);
// A file's bytes, or "(missing)" when it cannot be read.
std::string Content(const std::string& path);

// Makes (removes) a Unix symbolic link named name in the folder, pointing
// at target, a path relative to the folder, as `ln -s` inside a package does.
bool MakeUnixLink(const std::string& folder, const std::string& name, const std::string& target);
bool RemoveUnixLink(const std::string& folder, const std::string& name);

// A Unix link that is removed again when the object goes, before the folder
// that holds it is (a link back up would lead the removal round in circles).
class UnixLink {
public:
    UnixLink(const std::string& folder, const std::string& name, const std::string& target)
        : m_folder(folder), m_name(name), m_made(MakeUnixLink(folder, name, target)) {}
    ~UnixLink() {
        if (m_made)
            RemoveUnixLink(m_folder, m_name);
    }
    UnixLink(const UnixLink&) = delete;
    UnixLink& operator=(const UnixLink&) = delete;
    bool Made() const { return m_made; }

private:
    std::string m_folder;
    std::string m_name;
    bool m_made;
};

}  // namespace testing_support
