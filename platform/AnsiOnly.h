#pragma once
// The program is ANSI throughout: its texts and the Windows calls it makes
// are the 8-bit ones, and CString is CStringA.
//
// The framework's classes keep MFC's method names where callers know them by
// those names: CFileFind::FindNextFile, CWnd::SetWindowText, GetWindowText
// and DefWindowProc. windows.h defines each of these as a macro for its A or
// W function, so the methods are compiled as FindNextFileA, GetWindowTextA,
// DefWindowProcA; every caller sees the same macro, so the names agree. A
// UNICODE build would turn them into the W names over ANSI texts, and is
// stopped here. Every other method has a name that no macro rewrites.
#ifdef UNICODE
#error The program is built without UNICODE: its texts and Windows calls are ANSI.
#endif
