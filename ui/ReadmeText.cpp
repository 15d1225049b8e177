#include "ui/ReadmeText.h"

namespace {
// One byte beyond the limit tells whether the file goes on.
const size_t READ_BYTES = README_MAX_BYTES + 1;
// Never more characters than bytes, and a NUL.
const size_t WIDE_BYTES = (README_MAX_BYTES + 1) * sizeof(WCHAR);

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
    : m_bytes(READ_BYTES + 1), m_wide(WIDE_BYTES), m_nBytes(0), m_nBom(0), m_encoding(ENCODING_ANSI) {}

BOOL CReadmeText::Load(LPCSTR pszPath) {
    if (!m_bytes.Get() || !m_wide.Get())
        return FALSE;
    CStdFile file(pszPath, "rb");
    if (!file.Get())
        return FALSE;
    m_nBytes = fread(m_bytes.Get(), 1, READ_BYTES, file.Get());
    bool bLonger = m_nBytes > README_MAX_BYTES;
    if (bLonger)
        m_nBytes = README_MAX_BYTES;
    DetectEncoding();
    if (bLonger)
        CutAtLineEnd();
    CutOverlongLine();
    m_bytes.Get()[m_nBytes] = 0;
    if (m_encoding != ENCODING_ANSI)
        Decode();
    return TRUE;
}

void CReadmeText::ShowIn(HWND hWnd) const {
    if (m_encoding == ENCODING_ANSI) {
        ::SetWindowTextA(hWnd, m_bytes.Get());
        return;
    }
    // Straight to the control's own procedure: the program's subclass takes
    // ANSI messages and would turn the characters into the code page.
    WNDPROC pfnControl = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(hWnd, GCLP_WNDPROC));
    ::CallWindowProcW(pfnControl, hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_wide.Get()));
}

void CReadmeText::DetectEncoding() {
    const BYTE* p = reinterpret_cast<const BYTE*>(m_bytes.Get());
    m_encoding = ENCODING_ANSI;
    m_nBom = 0;
    if (m_nBytes >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        m_encoding = ENCODING_UTF8;
        m_nBom = 3;
    } else if (m_nBytes >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        m_encoding = ENCODING_UTF16LE;
        m_nBom = 2;
    } else if (m_nBytes >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        m_encoding = ENCODING_UTF16BE;
        m_nBom = 2;
    }
}

bool CReadmeText::IsUnit(const BYTE* pUnit, char ch) const {
    return pUnit[LowByte()] == static_cast<BYTE>(ch) && (!IsWide() || pUnit[1 - LowByte()] == 0);
}

// Keeps the text up to and with its last line end; without one, as much as
// holds whole characters.
void CReadmeText::CutAtLineEnd() {
    const BYTE* p = reinterpret_cast<const BYTE*>(m_bytes.Get());
    size_t nUnit = IsWide() ? 2 : 1;
    size_t nUnits = (m_nBytes - m_nBom) / nUnit;
    for (size_t i = nUnits; i > 0; --i) {
        if (IsUnit(p + m_nBom + (i - 1) * nUnit, '\n')) {
            m_nBytes = m_nBom + i * nUnit;
            return;
        }
    }
    m_nBytes = m_nBom + nUnits * nUnit;
    KeepWholeCharacters();
}

// Ends the text README_MAX_LINE characters into the first line that is
// longer, on a whole character.
void CReadmeText::CutOverlongLine() {
    const BYTE* p = reinterpret_cast<const BYTE*>(m_bytes.Get());
    size_t nUnit = IsWide() ? 2 : 1;
    size_t nLine = 0;
    for (size_t nAt = m_nBom; nAt + nUnit <= m_nBytes; nAt += nUnit) {
        if (IsUnit(p + nAt, '\n')) {
            nLine = 0;
        } else if (!IsUnit(p + nAt, '\r') && ++nLine > README_MAX_LINE) {
            m_nBytes = nAt;
            KeepWholeCharacters();
            return;
        }
    }
}

// Drops a character that the cut left incomplete: the start of a UTF-8
// sequence or the first half of a UTF-16 surrogate pair.
void CReadmeText::KeepWholeCharacters() {
    const BYTE* p = reinterpret_cast<const BYTE*>(m_bytes.Get());
    if (m_encoding == ENCODING_UTF8)
        m_nBytes = m_nBom + CompleteUtf8(p + m_nBom, m_nBytes - m_nBom);
    if (IsWide() && m_nBytes >= m_nBom + 2) {
        const BYTE* pLast = p + m_nBytes - 2;
        WORD last = static_cast<WORD>(pLast[LowByte()] | (pLast[1 - LowByte()] << 8));
        if (last >= 0xD800 && last <= 0xDBFF)
            m_nBytes -= 2;
    }
}

void CReadmeText::Decode() {
    const BYTE* p = reinterpret_cast<const BYTE*>(m_bytes.Get()) + m_nBom;
    size_t nText = m_nBytes - m_nBom;
    WCHAR* pWide = reinterpret_cast<WCHAR*>(m_wide.Get());
    size_t nChars = 0;
    if (m_encoding == ENCODING_UTF8) {
        int nConverted = ::MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<LPCSTR>(p), static_cast<int>(nText),
                                               pWide, static_cast<int>(README_MAX_BYTES));
        nChars = nConverted > 0 ? static_cast<size_t>(nConverted) : 0;
    } else {
        size_t nLow = LowByte();
        for (nChars = 0; nChars < nText / 2; ++nChars)
            pWide[nChars] = static_cast<WCHAR>(p[2 * nChars + nLow] | (p[2 * nChars + 1 - nLow] << 8));
    }
    pWide[nChars] = 0;
}
