#pragma once

// What the areas' resource tables share for their panels' templates: a panel is a control-like child
// dialog in the 8-point sans-serif font, sized in its dialog units.

#include "ui/Resources.h"
#include "ui/WinUser.h"

#define MEDIAPANELS_COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

#define MEDIAPANELS_PANEL(id, cx, cy, controls)                                                              \
    {                                                                                                        \
        id, nullptr, DS_CONTROL | DS_SETFONT | WS_CHILD, 0, 0, 0, cx, cy, nullptr, nullptr, "", 8,           \
            "MS Sans Serif", controls, MEDIAPANELS_COUNT(controls)                                           \
    }
