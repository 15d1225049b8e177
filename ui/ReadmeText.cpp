#include "ui/ReadmeText.h"

#include <string.h>

namespace {
// One byte beyond the limit tells whether the file goes on.
const size_t kReadBytes = kReadmeMaxBytes + 1;
// Each overlong line takes more than kReadmeMaxLine bytes of the head and
// gets one mark; the text gets one more at its end.
const size_t kMaxMarks = kReadmeMaxBytes / (kReadmeMaxLine + 1) + 1;
const size_t kMarkChars = 64;
// Never more bytes or characters than twice the file's bytes (a line end of
// one unit becomes two), the marks, a line end and a NUL.
const size_t kShownChars = 2 * kReadmeMaxBytes + kMaxMarks * kMarkChars + 3;

// The length without a UTF-8 sequence that the cut left incomplete.
size_t CompleteUtf8(const BYTE* p, size_t n) {
    size_t i = n;
    while (i > 0 && n - i < 3 && (p[i - 1] & 0xC0) == 0x80)
        --i;
    if (i == 0)
        return n;
    BYTE lead = p[i - 1];
    size_t nNeeded = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return n - (i - 1) >= nNeeded ? n : i - 1;
}
}  // namespace

CReadmeText::CReadmeText()
    : m_wide(kShownChars * sizeof(WCHAR)),
      m_head(kReadBytes + 1),
      m_text(kShownChars),
      m_nBytes(0),
      m_nBom(0),
      m_nShown(0),
      m_encoding(ENCODING_ANSI),
      m_nUnitBytes(1),
      m_nLowByte(0) {
    if (Wide())
        Wide()[0] = 0;
}

BOOL CReadmeText::Load(LPCSTR pszPath) {
    // Nothing of an earlier text stays; a failed read appends nothing.
    m_nShown = 0;
    BOOL bRead = Read(pszPath);
    if (Wide())
        Wide()[m_nShown] = 0;
    return bRead;
}

BOOL CReadmeText::Read(LPCSTR pszPath) {
    if (!Wide() || !Head() || !m_text.Get())
        return FALSE;
    CStdFile file(pszPath, "rb");
    if (!file.Get())
        return FALSE;
    m_nBytes = fread(Head(), 1, kReadBytes, file.Get());
    bool bLonger = m_nBytes > kReadmeMaxBytes;
    if (bLonger)
        m_nBytes = kReadmeMaxBytes;
    DetectEncoding();
    bool bEndsLine = bLonger && CutAtLineEnd();
    // A NUL ends the text; what follows it is not text that was left out.
    if (CutAtNul())
        bLonger = false;
    ShowLines();
    if (bLonger) {
        // The mark goes on a line of its own.
        if (m_nBytes > m_nBom && !bEndsLine)
            AppendMark("\r\n");
        AppendMark(SETUP_README_TEXT_CUT);
    }
    // Bytes become characters in one piece: a sequence left incomplete
    // anywhere shows as such, not only at the end.
    if (!IsWide()) {
        // The count of characters, or 0 when nothing could be converted.
        m_nShown = static_cast<size_t>(::MultiByteToWideChar(m_encoding == ENCODING_UTF8 ? CP_UTF8 : CP_ACP, 0,
                                                             m_text.Get(), static_cast<int>(m_nShown), Wide(),
                                                             static_cast<int>(kShownChars - 1)));
    }
    return TRUE;
}

void CReadmeText::ShowIn(HWND hWnd) const { ::SetWindowTextW(hWnd, Wide() ? Wide() : L""); }

void CReadmeText::DetectEncoding() {
    // Each byte-order mark with the encoding it starts and that encoding's units.
    struct BYTE_ORDER_MARK {
        BYTE bytes[3];
        BYTE nBom;
        BYTE encoding;
        BYTE nUnitBytes;
        BYTE nLowByte;
    };
    static const BYTE_ORDER_MARK marks[] = {
        {{0xEF, 0xBB, 0xBF}, 3, ENCODING_UTF8, 1, 0},
        {{0xFF, 0xFE}, 2, ENCODING_UTF16LE, 2, 0},
        {{0xFE, 0xFF}, 2, ENCODING_UTF16BE, 2, 1},
        {{}, 0, ENCODING_ANSI, 1, 0},  // no mark: every file matches this last row
    };
    const BYTE* p = Head();
    for (const BYTE_ORDER_MARK& mark : marks) {
        size_t nSame = 0;
        while (nSame < mark.nBom && nSame < m_nBytes && p[nSame] == mark.bytes[nSame])
            ++nSame;
        if (nSame == mark.nBom) {
            m_encoding = static_cast<ENCODING>(mark.encoding);
            m_nBom = mark.nBom;
            m_nUnitBytes = mark.nUnitBytes;
            m_nLowByte = mark.nLowByte;
            break;
        }
    }
    // An odd byte at the end of UTF-16 text is no character.
    m_nBytes -= (m_nBytes - m_nBom) % UnitBytes();
}

bool CReadmeText::IsUnit(size_t nAt, char ch) const {
    const BYTE* pUnit = Head() + nAt;
    return pUnit[LowByte()] == static_cast<BYTE>(ch) && (!IsWide() || pUnit[1 - LowByte()] == 0);
}

// Keeps the text up to and with its last line end; without one, as much as
// holds whole characters, and then the text does not end a line. A CR at the
// end may be the first half of a CR LF whose LF was cut off: it still ends
// its line.
bool CReadmeText::CutAtLineEnd() {
    for (size_t nAt = m_nBytes; nAt > m_nBom; nAt -= UnitBytes()) {
        if (IsLineEnd(nAt - UnitBytes())) {
            m_nBytes = nAt;
            return true;
        }
    }
    m_nBytes = WholeCharactersEnd(m_nBom, m_nBytes);
    return false;
}

bool CReadmeText::CutAtNul() {
    for (size_t nAt = m_nBom; nAt < m_nBytes; nAt += UnitBytes()) {
        if (IsUnit(nAt, '\0')) {
            m_nBytes = nAt;
            return true;
        }
    }
    return false;
}

// Copies the text line by line, each line end (CR LF, CR or LF) as CR LF.
void CReadmeText::ShowLines() {
    size_t nAt = m_nBom;
    while (nAt < m_nBytes) {
        size_t nStart = nAt;
        while (nAt < m_nBytes && !IsLineEnd(nAt))
            nAt += UnitBytes();
        AppendLine(nStart, nAt);
        if (nAt == m_nBytes)
            break;
        if (IsUnit(nAt, '\r') && nAt + UnitBytes() < m_nBytes && IsUnit(nAt + UnitBytes(), '\n'))
            nAt += UnitBytes();
        nAt += UnitBytes();
        AppendMark("\r\n");
    }
}

// A line longer than kReadmeMaxLine ends in the mark after as many whole
// characters.
void CReadmeText::AppendLine(size_t nStart, size_t nEnd) {
    size_t nLimit = nStart + kReadmeMaxLine * UnitBytes();
    if (nEnd <= nLimit) {
        Append(nStart, nEnd);
        return;
    }
    Append(nStart, WholeCharactersEnd(nStart, nLimit));
    AppendMark(SETUP_README_LINE_CUT);
}

// The end of the bytes from nStart to nEnd without a character that the cut
// left incomplete: the start of a UTF-8 sequence or the first half of a
// UTF-16 surrogate pair.
size_t CReadmeText::WholeCharactersEnd(size_t nStart, size_t nEnd) const {
    const BYTE* p = Head();
    if (m_encoding == ENCODING_UTF8)
        return nStart + CompleteUtf8(p + nStart, nEnd - nStart);
    // The first half of a pair, 0xD800 to 0xDBFF, is told by its high byte.
    if (IsWide() && nEnd >= nStart + 2) {
        BYTE high = p[nEnd - 2 + 1 - LowByte()];
        if (high >= 0xD8 && high <= 0xDB)
            return nEnd - 2;
    }
    return nEnd;
}

void CReadmeText::Append(size_t nStart, size_t nEnd) {
    const BYTE* p = Head() + nStart;
    size_t nText = nEnd - nStart;
    if (!IsWide()) {
        memcpy(m_text.Get() + m_nShown, p, nText);
        m_nShown += nText;
        return;
    }
    WCHAR* pWide = Wide() + m_nShown;
    size_t nLow = LowByte();
    for (size_t i = 0; i < nText / 2; ++i)
        pWide[i] = static_cast<WCHAR>(p[2 * i + nLow] | (p[2 * i + 1 - nLow] << 8));
    m_nShown += nText / 2;
}

// Marks are ASCII, the same bytes in every code page and in UTF-8.
void CReadmeText::AppendMark(LPCSTR pszMark) {
    for (; *pszMark; ++pszMark, ++m_nShown) {
        if (IsWide())
            Wide()[m_nShown] = static_cast<WCHAR>(static_cast<BYTE>(*pszMark));
        else
            m_text.Get()[m_nShown] = *pszMark;
    }
}
