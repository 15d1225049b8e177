// The program's built-in settings, in one place for the code and the
// resource script alike.
#pragma once

// Scheme and host only: the link labels show it as their text.
#define SETUP_HOME_PAGE "https://vantrellis.com"
#define SETUP_ENGINE_DOWNLOAD SETUP_HOME_PAGE "/products/downloads/engine.php"

#define SETUP_COMPANY_NAME "Taven s.r.o."
#define SETUP_COPYRIGHT "Copyright (C) 2003-2026 Taven s.r.o."
#define SETUP_TITLE "Setup for Vantrellis Actions/Restrictions"
#define SETUP_MESSAGE_CAPTION "Vantrellis Setup"
#define SETUP_EXE_BASE_NAME "setup"

// The program's own colours: the link labels', the outcome text's (both on
// the dialog's face) and the readme's text and page. Where they would not
// stand out under the user's colour scheme, the system's take their place.
#define SETUP_LINK_COLOUR RGB(0, 0, 255)
#define SETUP_OUTCOME_COLOUR RGB(0, 0, 128)
#define SETUP_README_TEXT RGB(0, 0, 0)
#define SETUP_README_BACKGROUND RGB(255, 255, 255)
