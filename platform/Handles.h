#pragma once
// Owners of what the system and the C run-time hand out (a registry key, a
// file handle, memory from LocalAlloc or malloc, a C run-time file, a COM
// interface): each closes or frees what it holds when it goes out of scope,
// on every path.
// The GDI objects have theirs in platform/Gdi.h.
#include <windows.h>
#include <stdio.h>

// Holds one handle (or pointer) and gives it back to the system with
// pfnClose when the owner goes; a null one is never closed. Never copied.
template <typename T, void (*pfnClose)(T)>
class CHandleOwner {
public:
    explicit CHandleOwner(T h = T()) : m_h(h) {}
    ~CHandleOwner() { Close(); }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;

    T Get() const { return m_h; }
    bool IsValid() const { return m_h != T(); }
    // Gives back what is held and holds h, as the GDI owners' Attach does.
    void Attach(T h) {
        Close();
        m_h = h;
    }
    void Close() {
        if (m_h)
            pfnClose(m_h);
        m_h = T();
    }
    // Where a call that hands out the handle writes it.
    T* Receive() { return &m_h; }

private:
    T m_h;
};

inline void CloseRegKey(HKEY hKey) { ::RegCloseKey(hKey); }
inline void CloseKernelHandle(HANDLE hObject) { ::CloseHandle(hObject); }
inline void FreeLocalText(LPSTR p) { ::LocalFree(p); }
inline void CloseStdFile(FILE* pFile) { fclose(pFile); }

class CRegKey : public CHandleOwner<HKEY, CloseRegKey> {
public:
    LONG Open(HKEY hParent, LPCSTR pszSubKey, REGSAM samDesired) {
        return ::RegOpenKeyExA(hParent, pszSubKey, 0, samDesired, Receive());
    }
    operator HKEY() const { return Get(); }
};

// A kernel file or folder handle from CreateFile; INVALID_HANDLE_VALUE, its
// failure, is held as no handle.
class CFileHandle : public CHandleOwner<HANDLE, CloseKernelHandle> {
public:
    explicit CFileHandle(HANDLE hFile = INVALID_HANDLE_VALUE) : CHandleOwner(ValidOrNull(hFile)) {}
    void Attach(HANDLE hFile) { CHandleOwner::Attach(ValidOrNull(hFile)); }

private:
    static HANDLE ValidOrNull(HANDLE hFile) { return hFile == INVALID_HANDLE_VALUE ? NULL : hFile; }
};

// Memory the system allocated with LocalAlloc for us (FormatMessage).
typedef CHandleOwner<LPSTR, FreeLocalText> CLocalMemory;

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
class CStdFile : public CHandleOwner<FILE*, CloseStdFile> {
public:
    CStdFile(LPCSTR pszPath, LPCSTR pszMode) : CHandleOwner(fopen(pszPath, pszMode)) {}
};

template <typename T>
void ReleaseInterface(T* pInterface) {
    pInterface->Release();
}

// A COM interface, released when the owner goes; -> calls its methods.
template <typename T>
class CInterface : public CHandleOwner<T*, ReleaseInterface<T>> {
public:
    T* operator->() const { return this->Get(); }
    // Where QueryInterface and its kin, which take any interface, write it.
    void** ReceiveVoid() { return reinterpret_cast<void**>(this->Receive()); }
};
