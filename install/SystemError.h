#pragma once
#include <windows.h>

// The system's English text for an error code, without its line end, followed
// by " (0x<code in lower-case hex>)". Never writes more than nSize characters,
// terminator included; the suffix is kept whole and the text cut where both
// do not fit.
void FormatSystemError(DWORD dwCode, char* pszBuffer, int nSize);
