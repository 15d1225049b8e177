#pragma once
// What the tree copy's tests share: a source and a target folder in a fresh
// temporary folder, a hidden main window that records the progress reports,
// the boxes of one copy read and closed as the user would, and the texts the
// boxes show.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "InstallFixture.h"

namespace testing_support {

// The box for a target file that could not be copied; hex is the code as
// the box writes it.
std::string CopyFailedText(const std::string& target, DWORD code, const char* hex);

// What one copy left for the user: the flags word and every box, read and
// closed as the user would.
struct CopyOutcome {
    DWORD flags;
    std::vector<SeenMessageBox> boxes;
};

CopyOutcome RunCopy(LPCSTR pszTarget, LPCSTR pszSource, DWORD flags = 0);

class TreeCopyTest : public ::testing::Test {
protected:
    TreeCopyTest() : app(&recorder) {}
    std::string Source() { return temp / "src\\"; }
    std::string Target() { return temp / "dst\\"; }

    TempFolder temp;
    ProgressRecorder recorder;
    TestApp app;
};

}  // namespace testing_support
