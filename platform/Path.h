#pragma once
// Paths as the program builds them, for both character types: every folder
// it keeps ends with a backslash, and a path is a folder and a name.
#include "platform/String.h"

template <typename T>
bool EndsWithBackslash(const CStringT<T>& strPath) {
    return !strPath.IsEmpty() && strPath[strPath.GetLength() - 1] == '\\';
}

// Appends a backslash unless the path ends with one (an empty path does not).
template <typename T>
void AppendBackslash(CStringT<T>& strPath) {
    if (!EndsWithBackslash(strPath))
        strPath += static_cast<T>('\\');
}

// The folder and the name with exactly one backslash between them: an empty
// folder gives a backslash and the name, and a backslash at the start of the
// name stays. Either may be the string that receives the result.
template <typename T>
CStringT<T> JoinPath(const CStringT<T>& strFolder, typename CStringT<T>::PCXSTR pszName) {
    CStringT<T> strPath(strFolder);
    AppendBackslash(strPath);
    strPath += pszName;
    return strPath;
}

// JoinPath for the ANSI paths of engine discovery and the readme, into a
// string of the caller's (Path.cpp). The folder or the name may be that
// string's own text.
void MakePath(LPCSTR pszFolder, LPCSTR pszFileName, CString& strResult);

// The folder of a path, with its backslash: everything up to the last one;
// empty when there is none.
template <typename T>
CStringT<T> FolderOf(const CStringT<T>& strPath) {
    return strPath.Left(strPath.ReverseFind(static_cast<T>('\\')) + 1);
}
