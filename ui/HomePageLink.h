#pragma once
#include "controls/StaticEx.h"

// Makes a dialog's label the link to the home page: blue, underlined, the
// hand cursor, opening the home page when clicked.
void SetUpHomePageLink(CStaticEx& link);
