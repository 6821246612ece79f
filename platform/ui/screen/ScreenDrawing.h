#pragma once

// Drawing on the screen of the X11 display itself, over every window: the feedback of the pickers (a
// window's outline, the rubber band of a region). Safe from any thread. Internal to the ui library.

#include "win32/Types.h"

namespace screen
{

// Inverts every other pixel of the rectangle's one-pixel frame (screen coordinates, right and bottom
// outside), as DrawFocusRect does, so a second call with the same rectangle restores the screen. An empty
// rectangle draws nothing and succeeds; false without a display.
bool InvertFocusFrame(const RECT& rect);

} // namespace screen
