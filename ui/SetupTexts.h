/*
 * Macros for narrow string literals, which the compiler joins when they stand side by side; the
 * messages quote button captions word for word, so a caption and the messages naming it must
 * change together.
 */
#pragma once
// What the setup dialog tells the user after a pass and on its button.

#define SETUP_TEXT_COPY_ERROR "There was an error during copying some files."
// Starts with a line end, so that it begins a new line when it follows another message.
#define SETUP_TEXT_IN_USE_HINT                                                                             \
    "\r\nPlease exit MS Outlook or stop Vantrellis service and exit Vantrellis admin (it depends on what " \
    "version of Vantrellis is installed). Then try to press 'Install' button again."
#define SETUP_TEXT_NO_ENGINE                                                                                   \
    "There was an error during installation.\r\nThere isn't installed any Vantrellis engine. Please press " \
    "'Engine' button to download Vantrellis engine from our website."
#define SETUP_TEXT_NO_SE_ENGINE                                                                                \
    "There was an error during installation.\r\nThere isn't installed Vantrellis SE engine. Please press " \
    "'Engine' button to download Vantrellis SE engine from our website."
#define SETUP_TEXT_SUCCESS \
    "Action/Restriction was installed successfully.\r\n\r\nPress 'Finish' button to close setup program"
// Shown by CSetupDlg::OnOK once the state is ready again, so the next press runs the pass.
#define SETUP_TEXT_AFTER_DOWNLOAD \
    "Please install downloaded Vantrellis engine.\r\nThen try to press 'Install' button again."

#include "res/ButtonTexts.h"
// The & makes F the button's access key; the messages quote the caption without it.
#define SETUP_CAPTION_FINISH "&Finish"
#define SETUP_CAPTION_ENGINE "&Engine"
