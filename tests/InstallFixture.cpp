/*
 * Sets up what an install pass talks to: a window that stores the progress texts in the order they
 * arrive, and an edition made of a registry value plus the INI file in the folder it names. The
 * window is created without WS_VISIBLE, so it stays hidden.
 */
#include "InstallFixture.h"

#include "install/EngineDiscovery.h"

namespace testing_support {

ProgressRecorder::ProgressRecorder() {
    HWND hWnd = CreateWindowExA(0, "STATIC", "progress recorder", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    // Subclassing sends the STATIC window's messages through WindowProc, where the reports are
    // caught.
    SubclassWindow(hWnd);
}

ProgressRecorder::~ProgressRecorder() {
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

LRESULT ProgressRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProgressMessage) {
        // The text is copied here, so the sender's buffer need only last as long as the message.
        reports.push_back(reinterpret_cast<LPCSTR>(lParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

std::string TestEdition::IniText(const std::string& actionsDir, const std::string& restrictionsDir) {
    std::string text = "[General]\r\nName=test\r\n";
    if (!actionsDir.empty())
        text += "[Actions]\r\nDirectory=" + actionsDir + "\r\n";
    if (!restrictionsDir.empty())
        text += "[Restrictions]\r\nDirectory=" + restrictionsDir + "\r\n";
    return text;
}

TestEdition::TestEdition(int nRow, const std::string& folder, const std::string& actionsDir,
                         const std::string& restrictionsDir)
    : m_key(g_engineTable[nRow].pszRegKey) {
    m_key.SetString("Directory", folder);
    WriteFile(folder + "\\" + g_engineTable[nRow].pszIniFile, IniText(actionsDir, restrictionsDir));
}

TestEdition::TestEdition(const TempFolder& engines)
    : TestEdition(0, engines / "lb\\", engines / "lb\\Actions", engines / "lb\\Restrictions") {}

}  // namespace testing_support
