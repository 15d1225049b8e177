#include "ui/HomePageLink.h"

#include "platform/WinApp.h"
#include "res/Settings.h"
#include "res/resource.h"

void SetUpHomePageLink(CStaticEx& link) {
    // A shared cursor of the module: never destroyed.
    HCURSOR hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    link.SetLinkAddress(SETUP_HOME_PAGE).SetTextColor(SETUP_LINK_COLOUR).SetUnderline(TRUE).SetHoverCursor(hCursor);
}
