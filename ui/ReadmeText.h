#pragma once
// The readme as the readme dialog shows it. At most kReadmeMaxBytes of the
// file are read, so that no file, however large, stops the program; a longer
// file is cut after the last line end within them, and a last line then says
// that the rest is in the file. Lines may end in CR LF, in CR alone (old Mac
// files) or in LF alone; the edit control breaks lines only at CR LF, so every
// line end is shown as CR LF. A line longer than kReadmeMaxLine characters
// is cut there, with a mark at the cut, and the lines after it follow as
// usual: wrapping one paragraph costs some edit controls time that grows with
// the square of its length. A file that starts with a byte-order mark (UTF-8,
// UTF-16 LE or BE) is text in that encoding and is shown as its characters;
// any other file is shown byte for byte in the ANSI code page. Either way the
// text ends at its first NUL, and no cut leaves half a character behind.
#include <windows.h>

#include "platform/Handles.h"
#include "ui/UserTexts.h"

const size_t kReadmeMaxBytes = 256 * 1024;
// Characters (UTF-16 units, or bytes of ANSI and UTF-8 text).
const size_t kReadmeMaxLine = 16 * 1024;

class CReadmeText {
public:
    // Makes the buffers; until a Load succeeds the text is empty.
    CReadmeText();
    CReadmeText(const CReadmeText&) = delete;
    CReadmeText& operator=(const CReadmeText&) = delete;

    // FALSE when the file cannot be opened or there is no memory to read it;
    // the text is then empty.
    BOOL Load(LPCSTR pszPath);
    // Makes the text the window's text, as characters: a Unicode window
    // keeps every one of them.
    void ShowIn(HWND hWnd) const;

private:
    enum ENCODING { ENCODING_ANSI, ENCODING_UTF8, ENCODING_UTF16LE, ENCODING_UTF16BE };

    BOOL Read(LPCSTR pszPath);
    void DetectEncoding();
    bool CutAtLineEnd();
    bool CutAtNul();
    void ShowLines();
    // The line from nStart to nEnd, without its line end; cut with a mark
    // when it is too long to show.
    void AppendLine(size_t nStart, size_t nEnd);
    size_t WholeCharactersEnd(size_t nStart, size_t nEnd) const;
    bool IsWide() const { return m_nUnitBytes == 2; }
    size_t UnitBytes() const { return m_nUnitBytes; }
    // The byte of a UTF-16 unit that holds an ASCII character.
    size_t LowByte() const { return m_nLowByte; }
    // The unit at nAt is the ASCII character ch.
    bool IsUnit(size_t nAt, char ch) const;
    bool IsLineEnd(size_t nAt) const { return IsUnit(nAt, '\r') || IsUnit(nAt, '\n'); }
    // Appends the characters of the bytes from nStart to nEnd, or a mark.
    void Append(size_t nStart, size_t nEnd);
    void AppendMark(LPCSTR pszMark);

    WCHAR* Wide() const { return reinterpret_cast<WCHAR*>(m_wide.Get()); }
    BYTE* Head() const { return reinterpret_cast<BYTE*>(m_head.Get()); }

    CHeapBuffer m_wide;  // the characters shown and a NUL
    CHeapBuffer m_head;  // the head of the file and a NUL
    CHeapBuffer m_text;  // the bytes shown, marks included, of 8-bit text
    size_t m_nBytes;
    size_t m_nBom;
    // The units shown so far: bytes of 8-bit text until they become
    // characters, characters of UTF-16 text.
    size_t m_nShown;
    ENCODING m_encoding;
    // Of m_encoding, kept for the loops over every unit.
    size_t m_nUnitBytes;
    size_t m_nLowByte;
};
