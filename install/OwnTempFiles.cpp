#include "install/OwnTempFiles.h"

#include "platform/FileFind.h"
#include "platform/Handles.h"
#include "platform/Path.h"

namespace {
const WCHAR kPrefix[] = L"~vsetup";
const int kPrefixLength = 7;
const int kDigits = 3;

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

void RemoveLeftoverTempFiles(const CStringW& strFolder) {
    CFileFind finder;
    if (!finder.FindFile(JoinPath(strFolder, L"~vsetup*")))
        return;
    BOOL bMore;
    do {
        bMore = finder.FindNextFile();
        // The program never makes a folder or a link of that name: whatever
        // such a thing is, it is not the program's to remove.
        if (!finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT) &&
            IsOwnTempName(finder.GetFileName()))
            RemoveOwnFile(finder.GetFilePath());
    } while (bMore);
}
