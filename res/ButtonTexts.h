// The setup dialog's button caption as its template opens with it; the
// dialog writes the same text back when a pass can be tried again.
#pragma once

#define SETUP_CAPTION_INSTALL "&Install"
