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

// The colours of the link labels, of the outcome text and of the readme's page.
#define SETUP_LINK_COLOUR RGB(0, 0, 255)
#define SETUP_OUTCOME_COLOUR RGB(0, 0, 128)
#define SETUP_README_BACKGROUND RGB(255, 255, 255)
