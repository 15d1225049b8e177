#pragma once
// Owners of what the system and the C run-time hand out (a registry key, a
// file handle, memory from LocalAlloc or malloc, a C run-time file): each
// closes or frees what it holds when it goes out of scope, on every path.
// The GDI objects have theirs in platform/Gdi.h.
#include <windows.h>
#include <stdio.h>

class CRegKey {
public:
    CRegKey() : m_hKey(NULL) {}
    ~CRegKey() {
        if (m_hKey)
            ::RegCloseKey(m_hKey);
    }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    LONG Open(HKEY hParent, LPCSTR pszSubKey, REGSAM samDesired) {
        return ::RegOpenKeyExA(hParent, pszSubKey, 0, samDesired, &m_hKey);
    }
    operator HKEY() const { return m_hKey; }

private:
    HKEY m_hKey;
};

// A kernel file or folder handle from CreateFile.
class CFileHandle {
public:
    explicit CFileHandle(HANDLE hFile) : m_hFile(hFile) {}
    ~CFileHandle() {
        if (IsValid())
            ::CloseHandle(m_hFile);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    bool IsValid() const { return m_hFile != INVALID_HANDLE_VALUE && m_hFile != NULL; }
    HANDLE Get() const { return m_hFile; }

private:
    HANDLE m_hFile;
};

// Memory the system allocated with LocalAlloc for us (FormatMessage).
class CLocalMemory {
public:
    CLocalMemory() : m_p(NULL) {}
    ~CLocalMemory() {
        if (m_p)
            ::LocalFree(m_p);
    }
    CLocalMemory(const CLocalMemory&) = delete;
    CLocalMemory& operator=(const CLocalMemory&) = delete;

    LPSTR* Receive() { return &m_p; }
    LPCSTR Get() const { return m_p; }

private:
    LPSTR m_p;
};

// A block from malloc.
class CHeapBuffer {
public:
    explicit CHeapBuffer(size_t nBytes);
    ~CHeapBuffer();
    CHeapBuffer(const CHeapBuffer&) = delete;
    CHeapBuffer& operator=(const CHeapBuffer&) = delete;

    char* Get() const { return m_p; }

private:
    char* m_p;
};

// A C run-time file, closed when the owner goes.
class CStdFile {
public:
    CStdFile(LPCSTR pszPath, LPCSTR pszMode) : m_pFile(fopen(pszPath, pszMode)) {}
    ~CStdFile() {
        if (m_pFile)
            fclose(m_pFile);
    }
    CStdFile(const CStdFile&) = delete;
    CStdFile& operator=(const CStdFile&) = delete;

    FILE* Get() const { return m_pFile; }

private:
    FILE* m_pFile;
};
