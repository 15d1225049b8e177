#pragma once
// Owners of GDI objects and of a paint scope. Each deletes what it holds when
// it goes; Attach hands a handle over, Detach takes it back without deleting.
#include <windows.h>

class CGdiObject {
public:
    CGdiObject() : m_hObject(NULL) {}
    ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    BOOL Attach(HGDIOBJ hObject) {
        DeleteObject();
        m_hObject = hObject;
        return hObject != NULL;
    }
    HGDIOBJ Detach() {
        HGDIOBJ hObject = m_hObject;
        m_hObject = NULL;
        return hObject;
    }
    BOOL DeleteObject() {
        if (!m_hObject)
            return FALSE;
        BOOL bDeleted = ::DeleteObject(m_hObject);
        m_hObject = NULL;
        return bDeleted;
    }

    HGDIOBJ m_hObject;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFromLogFont(const LOGFONTA* pLogFont) { return Attach(::CreateFontIndirectA(pLogFont)); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF cr) { return Attach(::CreateSolidBrush(cr)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC {
public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC m_hDC;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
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
