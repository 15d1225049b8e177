#pragma once
// What the readme tests write into readme.txt and expect to see, written out.
#include <windows.h>

#include <string>

#include "TestSupport.h"

namespace testing_support {

// The readme shows at most this much of one line; kShownBytes of a file.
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

// ASCII text as each kind of readme holds it: ANSI bytes, or characters
// after their byte-order mark.
struct ReadmeEncoding {
    const char* name;
    std::string (*bytes)(const std::wstring& text);
};
const ReadmeEncoding kReadmeEncodings[] = {
    {"ANSI", [](const std::wstring& text) { return Utf8(text); }},  // ASCII only: the same bytes
    {"UTF-8", [](const std::wstring& text) { return "\xEF\xBB\xBF" + Utf8(text); }},
    {"UTF-16 LE", [](const std::wstring& text) { return "\xFF\xFE" + Utf16(text); }},
    {"UTF-16 BE", [](const std::wstring& text) { return "\xFE\xFF" + Utf16(text, true); }},
};

}  // namespace testing_support
