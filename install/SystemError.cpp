#include "install/SystemError.h"

#include "platform/Handles.h"
#include "platform/String.h"

void FormatSystemError(DWORD dwCode, char* pszBuffer, int nSize) {
    if (!pszBuffer || nSize <= 0)
        return;
    CLocalMemory text;
    DWORD nChars = ::FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, NULL, dwCode,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPSTR>(text.Receive()), 0, NULL);
    // Without a text the suffix stands alone.
    int nLength = 0;
    if (nChars && text.Get()) {
        ::lstrcpynA(pszBuffer, text.Get(), nSize);
        nLength = ::lstrlenA(pszBuffer);
    }
    while (nLength > 0 && (pszBuffer[nLength - 1] == '\n' || pszBuffer[nLength - 1] == '\r'))
        pszBuffer[--nLength] = 0;

    // Formatted as the program's other texts are.
    CString strSuffix;
    strSuffix.Format(" (0x%lx)", static_cast<unsigned long>(dwCode));
    int nSuffix = strSuffix.GetLength();
    int nRoom = nSize - 1 - nSuffix;  // below 0 when the suffix alone is cut
    if (nLength > nRoom)
        nLength = nRoom > 0 ? nRoom : 0;
    ::lstrcpynA(pszBuffer + nLength, strSuffix, nSize - nLength);
}
