// Blinking off (bright backgrounds) without a mode change.
#pragma once

void no_blink();
// The blink change alone: attribute bit 7 selects a bright background.
void blink_off();
