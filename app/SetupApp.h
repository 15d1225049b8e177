#pragma once
#include "platform/WinApp.h"

// The application: fixes the setup folder and runs the setup dialog as the
// main window. The program ends when that dialog closes.
class CSetupApp : public CWinApp {
public:
    CSetupApp();
    BOOL InitInstance() override;
};
