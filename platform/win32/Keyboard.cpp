#include "win32/Keyboard.h"
#include "win32/KeySyms.h"

#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>

namespace
{
// One private connection for state queries, opened on first use; none without a display.
std::mutex sDisplayLock;
Display* sDisplay = nullptr;
bool sDisplayTried = false;

Display* KeyboardDisplay()
{
    if (!sDisplayTried)
    {
        sDisplayTried = true;
        const char* name = std::getenv("DISPLAY");
        if (name && *name)
            sDisplay = XOpenDisplay(nullptr);
    }
    return sDisplay;
}

// The key symbols that stand for a virtual key; the list ends with NoSymbol.
int KeySymsFor(int vk, KeySym* out)
{
    int n = 0;
    auto add = [&](KeySym k) { out[n++] = k; };
    if (vk >= '0' && vk <= '9')
        add(XK_0 + (vk - '0'));
    else if (vk >= 'A' && vk <= 'Z')
        add(XK_a + (vk - 'A'));
    else if (vk >= VK_F1 && vk <= VK_F24)
        add(XK_F1 + (vk - VK_F1));
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        add(XK_KP_0 + (vk - VK_NUMPAD0));
    else
    {
        switch (vk)
        {
            case VK_BACK:
                add(XK_BackSpace);
                break;
            case VK_TAB:
                add(XK_Tab);
                break;
            case VK_CLEAR:
                add(XK_Clear);
                break;
            case VK_RETURN:
                add(XK_Return);
                add(XK_KP_Enter);
                break;
            case VK_SHIFT:
                add(XK_Shift_L);
                add(XK_Shift_R);
                break;
            case VK_CONTROL:
                add(XK_Control_L);
                add(XK_Control_R);
                break;
            case VK_MENU:
                add(XK_Alt_L);
                add(XK_Alt_R);
                add(XK_ISO_Level3_Shift);
                break;
            case VK_LSHIFT:
                add(XK_Shift_L);
                break;
            case VK_RSHIFT:
                add(XK_Shift_R);
                break;
            case VK_LCONTROL:
                add(XK_Control_L);
                break;
            case VK_RCONTROL:
                add(XK_Control_R);
                break;
            case VK_LMENU:
                add(XK_Alt_L);
                break;
            case VK_RMENU:
                add(XK_Alt_R);
                add(XK_ISO_Level3_Shift);
                break;
            case VK_PAUSE:
                add(XK_Pause);
                break;
            case VK_CAPITAL:
                add(XK_Caps_Lock);
                break;
            case VK_ESCAPE:
                add(XK_Escape);
                break;
            case VK_SPACE:
                add(XK_space);
                break;
            case VK_PRIOR:
                add(XK_Prior);
                break;
            case VK_NEXT:
                add(XK_Next);
                break;
            case VK_END:
                add(XK_End);
                break;
            case VK_HOME:
                add(XK_Home);
                break;
            case VK_LEFT:
                add(XK_Left);
                break;
            case VK_UP:
                add(XK_Up);
                break;
            case VK_RIGHT:
                add(XK_Right);
                break;
            case VK_DOWN:
                add(XK_Down);
                break;
            case VK_SELECT:
                add(XK_Select);
                break;
            case VK_PRINT:
                add(XK_Print);
                break;
            case VK_EXECUTE:
                add(XK_Execute);
                break;
            case VK_SNAPSHOT:
                add(XK_Print);
                break;
            case VK_INSERT:
                add(XK_Insert);
                break;
            case VK_DELETE:
                add(XK_Delete);
                break;
            case VK_HELP:
                add(XK_Help);
                break;
            case VK_LWIN:
                add(XK_Super_L);
                break;
            case VK_RWIN:
                add(XK_Super_R);
                break;
            case VK_APPS:
                add(XK_Menu);
                break;
            case VK_MULTIPLY:
                add(XK_KP_Multiply);
                break;
            case VK_ADD:
                add(XK_KP_Add);
                break;
            case VK_SEPARATOR:
                add(XK_KP_Separator);
                break;
            case VK_SUBTRACT:
                add(XK_KP_Subtract);
                break;
            case VK_DECIMAL:
                add(XK_KP_Decimal);
                break;
            case VK_DIVIDE:
                add(XK_KP_Divide);
                break;
            case VK_NUMLOCK:
                add(XK_Num_Lock);
                break;
            case VK_SCROLL:
                add(XK_Scroll_Lock);
                break;
            default:
                break;
        }
    }
    out[n] = NoSymbol;
    return n;
}

SHORT KeyState(int vk, bool withToggle)
{
    std::lock_guard<std::mutex> guard(sDisplayLock);
    Display* display = KeyboardDisplay();
    if (!display)
        return 0;

    bool down = false;
    bool toggled = false;
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || withToggle)
    {
        Window root, child;
        int rootX, rootY, x, y;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
        if (vk == VK_LBUTTON)
            down = (mask & Button1Mask) != 0;
        else if (vk == VK_MBUTTON)
            down = (mask & Button2Mask) != 0;
        else if (vk == VK_RBUTTON)
            down = (mask & Button3Mask) != 0;
        if (withToggle)
        {
            unsigned int indicators = 0;
            if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) == Success)
            {
                // The usual indicator order: caps, num, scroll.
                if (vk == VK_CAPITAL)
                    toggled = (indicators & 1) != 0;
                else if (vk == VK_NUMLOCK)
                    toggled = (indicators & 2) != 0;
                else if (vk == VK_SCROLL)
                    toggled = (indicators & 4) != 0;
            }
        }
    }
    KeySym syms[8];
    if (KeySymsFor(vk, syms) > 0)
    {
        char keys[32];
        XQueryKeymap(display, keys);
        for (KeySym* s = syms; *s != NoSymbol; ++s)
        {
            const KeyCode code = XKeysymToKeycode(display, *s);
            if (code != 0 && (keys[code / 8] & (1 << (code % 8))))
                down = true;
        }
    }
    return static_cast<SHORT>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

bool IsLockKey(int vk)
{
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
}
} // namespace

int VirtualKeyToKeySyms(int virtualKey, unsigned long* syms, int max)
{
    KeySym all[8];
    int n = KeySymsFor(virtualKey, all);
    int filled = 0;
    for (; filled < n && filled < max; ++filled)
        syms[filled] = all[filled];
    return filled;
}

extern "C"
{

    SHORT WINAPI GetKeyState(int virtualKey)
    {
        return KeyState(virtualKey, IsLockKey(virtualKey));
    }

    SHORT WINAPI GetAsyncKeyState(int virtualKey)
    {
        return KeyState(virtualKey, false);
    }
}
