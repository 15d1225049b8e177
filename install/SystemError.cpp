/*
 * Turns a system error code into one line of text for display, ending with the code in hex.
 */
#include "install/SystemError.h"

#include "platform/Handles.h"

CString FormatSystemError(DWORD dwCode) {
    CLocalMemory text;
    // No arguments are passed, so inserts such as %1 must stay as plain text.
    DWORD nChars = ::FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, NULL, dwCode,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPSTR>(text.Receive()), 0, NULL);
    CString strError;
    if (nChars && text.Get())
        strError = text.Get();
    int nLength = strError.GetLength();
    // Strips only trailing line ends; inner ones stay.
    while (nLength > 0 && (strError[nLength - 1] == '\n' || strError[nLength - 1] == '\r'))
        --nLength;
    strError = strError.Left(nLength);

    // Formatted as the program's other texts are.
    CString strSuffix;
    strSuffix.Format(" (0x%lx)", static_cast<unsigned long>(dwCode));
    return strError + strSuffix;
}
