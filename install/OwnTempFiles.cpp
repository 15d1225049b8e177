#include "install/OwnTempFiles.h"

#include "install/TreeFiles.h"
#include "platform/FileFind.h"
#include "platform/Handles.h"
#include "platform/Path.h"
#include "platform/PathLimit.h"

namespace {
const WCHAR kPrefix[] = L"~vsetup";
const int kPrefixLength = 7;
const int kDigits = 3;

// Names tried before giving up on a folder that holds them all, and the step
// between them, odd so that they all differ.
const DWORD kTempNameTries = 16;
const DWORD kTempNameStep = 0x9B9;

bool IsLowerHexDigit(WCHAR ch) { return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'f'); }
}  // namespace

CStringW OwnTempPath(const CStringW& strFolder, DWORD n) {
    WCHAR szName[kPrefixLength + kDigits + 1];
    ::wsprintfW(szName, L"%s%03lx", kPrefix, static_cast<unsigned long>(n & 0xFFF));
    return JoinPath(strFolder, szName);
}

bool IsOwnTempName(LPCWSTR pszName) {
    for (int i = 0; i < kPrefixLength; ++i)
        if (pszName[i] != kPrefix[i])
            return false;
    for (int i = kPrefixLength; i < kPrefixLength + kDigits; ++i)
        if (!IsLowerHexDigit(pszName[i]))
            return false;
    return pszName[kPrefixLength + kDigits] == 0;
}

bool IsNameTaken(DWORD dwError) { return dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS; }

BOOL MakeAtOwnTempName(const CStringW& strFolder, int nLimit, MakeAtName pfnMake, LPCWSTR pszSource,
                       CStringW& strName) {
    // Apart between runs and between two programs at work at once.
    DWORD dwSeed = ::GetTickCount() ^ ::GetCurrentProcessId();
    for (DWORD nTry = 0; nTry < kTempNameTries; ++nTry) {
        strName = OwnTempPath(strFolder, dwSeed + nTry * kTempNameStep);
        if (!FitsPathLimit(strName, nLimit))
            return FALSE;
        if (pfnMake(pszSource, strName))
            return TRUE;
        if (!IsNameTaken(::GetLastError()))
            return FALSE;
    }
    return FALSE;
}

void RemoveOwnFile(LPCWSTR pszPath) {
    if (::DeleteFileW(pszPath) || ::GetLastError() != ERROR_ACCESS_DENIED)
        return;
    // A copy of a read-only plug-in is read-only itself. Its protection is
    // lifted only where the name is no link and the file has no other name,
    // which would make it another's file.
    CFileHandle file(::CreateFileW(pszPath, FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT, NULL));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.IsValid() || !::GetFileInformationByHandle(file.Get(), &info) || info.nNumberOfLinks != 1 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    ::SetFileAttributesW(pszPath, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(pszPath);
}

namespace {
// Removes every file and folder the listing of the pattern in the folder
// shows, of the program's naming only where bOwnNamesOnly says so. Links
// stay: what they lead to is not the program's.
void RemoveListed(const CStringW& strFolder, LPCWSTR pszPattern, bool bOwnNamesOnly) {
    CFileFind finder;
    if (!finder.FindFile(JoinPath(strFolder, pszPattern)))
        return;
    BOOL bMore;
    do {
        bMore = finder.FindNextFile();
        if (finder.IsDots() || finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) ||
            (bOwnNamesOnly && !IsOwnTempName(finder.GetFileName())))
            continue;
        if (finder.IsDirectory())
            RemoveOwnFolder(finder.GetFilePath());
        else
            RemoveOwnFile(finder.GetFilePath());
    } while (bMore);
}
}  // namespace

void RemoveOwnFolder(const CStringW& strFolder) {
    {
        // Held while it is emptied: nothing is removed through a link.
        CFolderHold hold;
        if (hold.HoldNoLink(strFolder) != ERROR_SUCCESS)
            return;
        RemoveListed(strFolder, L"*.*", false);
    }
    ::RemoveDirectoryW(strFolder);
}

// The program never makes a link of its naming: whatever such a thing is, it
// is not the program's to remove.
void RemoveLeftoverTempFiles(const CStringW& strFolder) { RemoveListed(strFolder, L"~vsetup*", true); }
