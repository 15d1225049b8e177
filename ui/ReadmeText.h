#pragma once
// The readme as the readme dialog shows it. At most README_MAX_BYTES of the
// file are read, so that no file, however large, stops the program; a longer
// file is cut after the last line end within them. A line longer than
// README_MAX_LINE characters ends the text there: wrapping one paragraph costs
// some edit controls time that grows with the square of its length. A file that starts with a
// byte-order mark (UTF-8, UTF-16 LE or BE) is text in that encoding and is
// shown as its characters; any other file is shown byte for byte in the ANSI
// code page. Either way the text ends at its first NUL.
#include <windows.h>

#include "platform/Handles.h"

const size_t README_MAX_BYTES = 256 * 1024;
// Characters (UTF-16 units, or bytes of ANSI and UTF-8 text).
const size_t README_MAX_LINE = 16 * 1024;

class CReadmeText {
public:
    CReadmeText();
    CReadmeText(const CReadmeText&) = delete;
    CReadmeText& operator=(const CReadmeText&) = delete;

    // FALSE when the file cannot be opened or there is no memory to read it.
    BOOL Load(LPCSTR pszPath);
    // Makes the text the window's text.
    void ShowIn(HWND hWnd) const;

private:
    enum Encoding { ENCODING_ANSI, ENCODING_UTF8, ENCODING_UTF16LE, ENCODING_UTF16BE };

    void DetectEncoding();
    void CutAtLineEnd();
    void CutOverlongLine();
    void KeepWholeCharacters();
    bool IsWide() const { return m_encoding == ENCODING_UTF16LE || m_encoding == ENCODING_UTF16BE; }
    // The byte of a UTF-16 unit that holds an ASCII character.
    size_t LowByte() const { return m_encoding == ENCODING_UTF16BE ? 1 : 0; }
    // The unit at pUnit is the ASCII character ch.
    bool IsUnit(const BYTE* pUnit, char ch) const;
    void Decode();

    CHeapBuffer m_bytes;  // the head of the file and a NUL
    CHeapBuffer m_wide;   // the characters of text with a byte-order mark
    size_t m_nBytes;
    size_t m_nBom;
    Encoding m_encoding;
};
