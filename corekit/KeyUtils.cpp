/*
 * Tests bit 15 of GetKeyState, which is set while the key is down; bit 0 is the toggle state.
 */
#include "corekit/KeyUtils.h"

#include "win32/Keyboard.h"

bool UKeyUtils::IsControlDown()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool UKeyUtils::IsShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool UKeyUtils::IsAltDown()
{
    return (GetKeyState(VK_MENU) & 0x8000) != 0;
}
