#include "ui/HomePageLink.h"

#include "platform/WinApp.h"
#include "res/Settings.h"
#include "res/resource.h"

void SetUpHomePageLink(CStaticEx& link) {
    // What LoadCursorA does (a shared cursor of the standard size, never to
    // be destroyed), through the call the dialogs' icons already make.
    HCURSOR hCursor = static_cast<HCURSOR>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_LINK_CURSOR),
                                                        IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    link.SetLinkAddress(SETUP_HOME_PAGE).SetTextColor(SETUP_LINK_COLOUR).SetUnderline(TRUE).SetHoverCursor(hCursor);
}
