#pragma once
// Owners of GDI objects and of a paint scope. Each deletes what it holds when
// it goes; Attach hands a handle over.
#include <windows.h>

// Holds one GDI object of type T (a font, a brush) and deletes it when the
// owner goes or another one is attached. Never copied.
template <typename T>
class CGdiOwner {
public:
    CGdiOwner() : m_hObject(NULL) {}
    ~CGdiOwner() { DeleteObject(); }
    CGdiOwner(const CGdiOwner&) = delete;
    CGdiOwner& operator=(const CGdiOwner&) = delete;

    BOOL Attach(T hObject) {
        DeleteObject();
        m_hObject = hObject;
        return hObject != NULL;
    }
    BOOL DeleteObject() {
        if (!m_hObject)
            return FALSE;
        BOOL bDeleted = ::DeleteObject(m_hObject);
        m_hObject = NULL;
        return bDeleted;
    }
    operator T() const { return m_hObject; }

private:
    T m_hObject;
};

class CFont : public CGdiOwner<HFONT> {
public:
    BOOL CreateFromLogFont(const LOGFONTA* pLogFont) { return Attach(::CreateFontIndirectA(pLogFont)); }
};

class CBrush : public CGdiOwner<HBRUSH> {
public:
    BOOL CreateSolidBrush(COLORREF cr) { return Attach(::CreateSolidBrush(cr)); }
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC {
public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::BeginPaint(hWnd, &m_ps)) {}
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps;
    HDC m_hDC;
};

// GetDC in the constructor, ReleaseDC in the destructor; a null window gives
// the screen.
class CWindowDC {
public:
    explicit CWindowDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    // ReleaseDC of a null context fails harmlessly.
    ~CWindowDC() { ::ReleaseDC(m_hWnd, m_hDC); }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// Selects an object into a device context for the length of a scope and puts
// the previous one back.
class CSelectedObject {
public:
    CSelectedObject(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObject)) {}
    // Selecting a null object fails harmlessly.
    ~CSelectedObject() { ::SelectObject(m_hDC, m_hOld); }
    CSelectedObject(const CSelectedObject&) = delete;
    CSelectedObject& operator=(const CSelectedObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
