#pragma once
#include "platform/String.h"

// The system's English text for an error code, without its line end,
// followed by " (0x<code in lower-case hex>)"; the suffix alone where the
// system has no text for the code.
CString FormatSystemError(DWORD dwCode);
