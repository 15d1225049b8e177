#include "ui/HomePageLink.h"

#include "platform/WinApp.h"
#include "res/Settings.h"
#include "res/resource.h"

void SetUpHomePageLink(CStaticEx& link) {
    HCURSOR hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    link.SetLinkAddress(SETUP_HOME_PAGE).SetTextColor(RGB(0, 0, 255)).SetUnderline(TRUE).SetHoverCursor(hCursor);
}
