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
    BOOL CreateFontIndirect(const LOGFONTA* pLogFont) { return Attach(::CreateFontIndirectA(pLogFont)); }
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
