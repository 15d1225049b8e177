#pragma once
// What the setup dialog tells the user after a pass and on its button, and
// the readme's marks.
#include "res/ButtonTexts.h"

#define SETUP_TEXT_COPY_ERROR "There was an error during copying some files."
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
#define SETUP_TEXT_AFTER_DOWNLOAD \
    "Please install downloaded Vantrellis engine.\r\nThen try to press 'Install' button again."

// What Windows shows for the program while a pass holds up logging off or
// shutting down.
#define SETUP_TEXT_PASS_HOLDS_SESSION L"Installing plug-ins. Please wait until setup has finished."

// The button's other captions; "&Install" is the template's (res/ButtonTexts.h).
#define SETUP_CAPTION_FINISH "&Finish"
#define SETUP_CAPTION_ENGINE "&Engine"

// What the readme shows where it leaves part of the file out: at the cut of a
// line too long to show, and as the last line of a file too long to show.
#define SETUP_README_LINE_CUT " [... the rest of this line is in readme.txt]"
#define SETUP_README_TEXT_CUT "[... the rest of the text is in readme.txt]"
