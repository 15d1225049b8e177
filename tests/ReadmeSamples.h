#pragma once
// What the readme tests write into readme.txt and expect to see, written out.
#include <windows.h>

#include <string>

namespace testing_support {

// The readme shows at most this much of a file, and of one line.
const size_t kShownBytes = 256 * 1024;
const size_t kShownLine = 16 * 1024;

// Where a line too long to show was cut, and the last line of a file too
// long to show.
const wchar_t kLineCut[] = L" [... the rest of this line is in readme.txt]";
const wchar_t kTextCut[] = L"[... the rest of the text is in readme.txt]";

inline std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 4, 0);
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                                static_cast<int>(bytes.size()), NULL, NULL);
    return bytes.substr(0, n);
}

inline std::string Utf16(const std::wstring& text, bool bigEndian = false) {
    std::string bytes;
    for (wchar_t c : text) {
        char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace testing_support
