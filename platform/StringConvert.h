#pragma once
// Conversions between the program's ANSI texts and the UTF-16 paths of the
// file calls. A lost text (see platform/String.h) converts to a lost one, and
// so does a text the code page cannot convert.
#include "platform/String.h"

// The ANSI text in the ANSI code page's characters.
CStringW AnsiToWide(LPCSTR psz);

// The text for the user, in the ANSI code page; a character it cannot hold
// shows as '?', never as a look-alike that names another file.
CStringA WideToAnsi(LPCWSTR psz);

// TRUE when the ANSI code page holds every character, so that the ANSI text
// names the same file; strAnsi gets the text either way.
BOOL WideToAnsiExact(LPCWSTR psz, CStringA& strAnsi);
