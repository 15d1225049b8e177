#include "ui/ReadmeText.h"

#include <string.h>

namespace {
// One byte beyond the limit tells whether the file goes on.
const size_t READ_BYTES = README_MAX_BYTES + 1;
// Each overlong line takes more than README_MAX_LINE bytes of the head and
// gets one mark; the text gets one more at its end.
const size_t MAX_MARKS = README_MAX_BYTES / (README_MAX_LINE + 1) + 1;
const size_t MARK_CHARS = 64;
// Never more bytes or characters than the file's bytes, the marks, a line
// end and a NUL.
const size_t WIDE_CHARS = README_MAX_BYTES + MAX_MARKS * MARK_CHARS + 3;

// The parts of the block: the characters shown and a NUL; the head of the
// file and a NUL; the bytes shown, marks included, of 8-bit text.
const size_t WIDE_BYTES = WIDE_CHARS * sizeof(WCHAR);
const size_t HEAD_BYTES = READ_BYTES + 1;
const size_t TEXT_BYTES = WIDE_CHARS;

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
    : m_memory(WIDE_BYTES + HEAD_BYTES + TEXT_BYTES), m_pWide(reinterpret_cast<WCHAR*>(m_memory.Get())) {}

BOOL CReadmeText::Load(LPCSTR pszPath) {
    if (!m_memory.Get())
        return FALSE;
    // The parts but the first are placed once the block is known to exist.
    m_pBytes = reinterpret_cast<BYTE*>(m_memory.Get()) + WIDE_BYTES;
    m_pText = m_memory.Get() + WIDE_BYTES + HEAD_BYTES;
    CStdFile file(pszPath, "rb");
    if (!file.Get())
        return FALSE;
    m_nBytes = fread(m_pBytes, 1, READ_BYTES, file.Get());
    bool bLonger = m_nBytes > README_MAX_BYTES;
    if (bLonger)
        m_nBytes = README_MAX_BYTES;
    DetectEncoding();
    bool bEndsLine = bLonger && CutAtLineEnd();
    // A NUL ends the text; what follows it is not text that was left out.
    if (CutAtNul())
        bLonger = false;
    m_nShown = 0;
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
                                                             m_pText, static_cast<int>(m_nShown), m_pWide,
                                                             static_cast<int>(WIDE_CHARS - 1)));
    }
    m_pWide[m_nShown] = 0;
    return TRUE;
}

void CReadmeText::ShowIn(HWND hWnd) const { ::SetWindowTextW(hWnd, m_pWide); }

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
    const BYTE* p = m_pBytes;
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
    const BYTE* pUnit = m_pBytes + nAt;
    return pUnit[LowByte()] == static_cast<BYTE>(ch) && (!IsWide() || pUnit[1 - LowByte()] == 0);
}

// Keeps the text up to and with its last line end; without one, as much as
// holds whole characters, and then the text does not end a line.
bool CReadmeText::CutAtLineEnd() {
    for (size_t nAt = m_nBytes; nAt > m_nBom; nAt -= UnitBytes()) {
        if (IsUnit(nAt - UnitBytes(), '\n')) {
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

// Copies the text line by line; a line longer than README_MAX_LINE ends in
// the mark after as many whole characters, and its line end still follows.
void CReadmeText::ShowLines() {
    size_t nStart = m_nBom;
    size_t nLine = 0;
    for (size_t nAt = m_nBom; nAt < m_nBytes; nAt += UnitBytes()) {
        if (IsUnit(nAt, '\n')) {
            nLine = 0;
        } else if (!IsUnit(nAt, '\r') && ++nLine > README_MAX_LINE) {
            Append(nStart, WholeCharactersEnd(nStart, nAt));
            AppendMark(SETUP_README_LINE_CUT);
            while (nAt < m_nBytes && !IsUnit(nAt, '\n'))
                nAt += UnitBytes();
            nStart = nAt > m_nBom && nAt < m_nBytes && IsUnit(nAt - UnitBytes(), '\r') ? nAt - UnitBytes() : nAt;
            nLine = 0;
        }
    }
    Append(nStart, m_nBytes);
}

// The end of the bytes from nStart to nEnd without a character that the cut
// left incomplete: the start of a UTF-8 sequence or the first half of a
// UTF-16 surrogate pair.
size_t CReadmeText::WholeCharactersEnd(size_t nStart, size_t nEnd) const {
    const BYTE* p = m_pBytes;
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
    const BYTE* p = m_pBytes + nStart;
    size_t nText = nEnd - nStart;
    if (!IsWide()) {
        memcpy(m_pText + m_nShown, p, nText);
        m_nShown += nText;
        return;
    }
    WCHAR* pWide = m_pWide + m_nShown;
    size_t nLow = LowByte();
    for (size_t i = 0; i < nText / 2; ++i)
        pWide[i] = static_cast<WCHAR>(p[2 * i + nLow] | (p[2 * i + 1 - nLow] << 8));
    m_nShown += nText / 2;
}

// Marks are ASCII, the same bytes in every code page and in UTF-8.
void CReadmeText::AppendMark(LPCSTR pszMark) {
    for (; *pszMark; ++pszMark, ++m_nShown) {
        if (IsWide())
            m_pWide[m_nShown] = static_cast<WCHAR>(static_cast<BYTE>(*pszMark));
        else
            m_pText[m_nShown] = *pszMark;
    }
}
