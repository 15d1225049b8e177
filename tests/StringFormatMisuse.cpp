// Never built into a program: the build's format check must reject it.
#include "platform/String.h"

void FormatWithWrongArguments(CString& text) {
    text.Format("%s of %d", 5, "files");
}
