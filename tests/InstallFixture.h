#pragma once
// What the engine's tests share: a hidden window standing in for the main
// window that records the progress reports in order, editions registered in
// the test prefix's registry, and a package folder beside a fake setup folder.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"

namespace testing_support {

class ProgressRecorder : public CWnd {
public:
    ProgressRecorder();
    ~ProgressRecorder() override;
    std::vector<std::string> reports;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// An engine edition of g_engineTable registered in HKLM, its INI file written.
class TestEdition {
public:
    // Registers row nRow with its folder; the INI file gets the sections
    // given (an empty text leaves the key out).
    TestEdition(int nRow, const std::string& folder, const std::string& actionsDir,
                const std::string& restrictionsDir);
    // Row 0 in the folder lb\ below engines, with lb\Actions and
    // lb\Restrictions: the one edition most paths need.
    explicit TestEdition(const TempFolder& engines);
    static std::string IniText(const std::string& actionsDir, const std::string& restrictionsDir);

private:
    TestRegKey m_key;
};

// A CWinApp for the test: its main window is the recorder, or none.
class TestApp : public CWinApp {
public:
    explicit TestApp(CWnd* pMainWnd) { m_pMainWnd = pMainWnd; }
};

}  // namespace testing_support
