// Resource and control numbers, shared by the resource script and the code.
#pragma once

#define IDD_SETUP_DIALOG 101
#define IDR_MAINFRAME 102
#define IDC_LINK_CURSOR 105
#define IDD_README_DIALOG 110

#define IDC_README_EDIT 1000
#define IDC_LINK 1001
#define IDC_FILE 1002
#define IDC_INSTALLING 1003
#define IDC_MESSAGE 1004

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
