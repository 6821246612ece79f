// Hot keys: passive grabs of key combinations on the X root window, on a connection of the layer's own,
// read by a socket notifier of the UI thread; each press posts WM_HOTKEY to its window or thread.

#include <QCoreApplication>
#include <QSocketNotifier>

#include "ui/user/UiLibrary.h"
#include "ui/user/Window.h"
#include "ui/WinUser.h"
#include "win32/Error.h"
#include "win32/KeySyms.h"
#include "win32/Thread.h"

#include <X11/keysym.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

const UINT kModifierBits = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct SHotKey
{
    HWND window = nullptr;
    DWORD thread = 0; // the registering thread, for a null window
    int id = 0;
    UINT modifiers = 0;
    UINT key = 0;
    std::vector<KeyCode> codes; // the key codes the key's symbols have on this display
    unsigned int mask = 0;      // the X modifier state of the combination
};

struct SHotKeyState
{
    Display* display = nullptr;
    bool tried = false;
    QSocketNotifier* notifier = nullptr;
    std::vector<unsigned int> lockMasks; // every combination of the lock keys' modifier bits
    std::vector<SHotKey> keys;
};

SHotKeyState* sHotKeys = nullptr;

// Caps lock is always the lock modifier; num and scroll lock sit on whichever modifier holds their key.
unsigned int ModifierOfKey(Display* display, KeySym sym)
{
    KeyCode code = XKeysymToKeycode(display, sym);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned int mask = 0;
    if (map && code != 0)
        for (int modifier = 0; modifier < 8 && !mask; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[modifier * map->max_keypermod + k] == code)
                {
                    mask = 1u << modifier;
                    break;
                }
    if (map)
        XFreeModifiermap(map);
    return mask;
}

void ReadEvents();

Display* HotKeyDisplay()
{
    SHotKeyState& state = *sHotKeys;
    if (state.tried)
        return state.display;
    state.tried = true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || !(state.display = XOpenDisplay(nullptr)))
        return nullptr;
    std::vector<unsigned int> locks{LockMask};
    for (KeySym sym : {XK_Num_Lock, XK_Scroll_Lock})
        if (unsigned int mask = ModifierOfKey(state.display, sym); mask && mask != LockMask)
            locks.push_back(mask);
    locks.erase(std::unique(locks.begin(), locks.end()), locks.end());
    for (size_t combination = 0; combination < (size_t(1) << locks.size()); ++combination)
    {
        unsigned int mask = 0;
        for (size_t bit = 0; bit < locks.size(); ++bit)
            if (combination & (size_t(1) << bit))
                mask |= locks[bit];
        state.lockMasks.push_back(mask);
    }
    return state.display;
}

// The display's events are read on the UI thread; the notifier belongs to the application object, which
// lives as long as the process.
void WatchDisplay()
{
    SHotKeyState& state = *sHotKeys;
    if (state.notifier)
        return;
    state.notifier = new QSocketNotifier(ConnectionNumber(state.display), QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(state.notifier, &QSocketNotifier::activated, state.notifier, [] { ReadEvents(); });
}

unsigned int XMaskOf(UINT modifiers)
{
    unsigned int mask = 0;
    if (modifiers & MOD_SHIFT)
        mask |= ShiftMask;
    if (modifiers & MOD_CONTROL)
        mask |= ControlMask;
    if (modifiers & MOD_ALT)
        mask |= Mod1Mask;
    if (modifiers & MOD_WIN)
        mask |= Mod4Mask;
    return mask;
}

const unsigned int kCombinationMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

void Deliver(const SHotKey& key)
{
    LPARAM lParam = MAKELPARAM(key.modifiers, key.key);
    if (key.window)
        PostMessage(key.window, WM_HOTKEY, static_cast<WPARAM>(key.id), lParam);
    else
        PostThreadMessage(key.thread, WM_HOTKEY, static_cast<WPARAM>(key.id), lParam);
}

void ReadEvents()
{
    Display* display = sHotKeys->display;
    if (!display)
        return;
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress)
            continue;
        const unsigned int state = event.xkey.state & kCombinationMask;
        // Copied first: a window that handles the message at once may register or unregister keys.
        std::vector<SHotKey> matches;
        for (const SHotKey& key : sHotKeys->keys)
            if (key.mask == state &&
                std::find(key.codes.begin(), key.codes.end(), event.xkey.keycode) != key.codes.end())
                matches.push_back(key);
        for (const SHotKey& key : matches)
            Deliver(key);
    }
}

int sGrabError = 0;
int NoteGrabError(Display*, XErrorEvent* error)
{
    sGrabError = error->error_code;
    return 0;
}

void Ungrab(Display* display, const SHotKey& key)
{
    for (KeyCode code : key.codes)
        for (unsigned int lock : sHotKeys->lockMasks)
            XUngrabKey(display, code, key.mask | lock, DefaultRootWindow(display));
}

// Grabs every key code of the combination in every lock state; false (nothing left grabbed) when another
// client holds one of them.
bool Grab(Display* display, const SHotKey& key)
{
    XSync(display, False);
    sGrabError = 0;
    XErrorHandler previous = XSetErrorHandler(NoteGrabError);
    for (KeyCode code : key.codes)
        for (unsigned int lock : sHotKeys->lockMasks)
            XGrabKey(display, code, key.mask | lock, DefaultRootWindow(display), False, GrabModeAsync,
                     GrabModeAsync);
    XSync(display, False);
    const bool failed = sGrabError != 0;
    if (failed)
    {
        Ungrab(display, key);
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    return !failed;
}

} // namespace

namespace ui
{

void StartHotKeys()
{
    sHotKeys = new SHotKeyState;
}

void StopHotKeys()
{
    // Kept: the notifier belongs to the application object, which outlives the library's finalisers; the
    // record stays reachable through its pointer.
}

} // namespace ui

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey)
{
    if (hwnd && !ui::IsLiveWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Display* display = HotKeyDisplay();
    if (!display)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    InitUiApplication();
    if (!ui::IsUiThread())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WatchDisplay();
    SHotKey key;
    key.window = hwnd;
    key.thread = GetCurrentThreadId();
    key.id = id;
    key.modifiers = modifiers & kModifierBits;
    key.key = virtualKey;
    key.mask = XMaskOf(modifiers);
    unsigned long syms[8];
    const int count = VirtualKeyToKeySyms(static_cast<int>(virtualKey), syms, 8);
    for (int i = 0; i < count; ++i)
    {
        KeyCode code = XKeysymToKeycode(display, syms[i]);
        if (code != 0 && std::find(key.codes.begin(), key.codes.end(), code) == key.codes.end())
            key.codes.push_back(code);
    }
    if (key.codes.empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (const SHotKey& other : sHotKeys->keys)
        if (other.modifiers == key.modifiers && other.key == key.key)
        {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    const bool grabbed = Grab(display, key);
    // Presses read while waiting for the server's answer would wait for the next one otherwise.
    ReadEvents();
    if (!grabbed)
    {
        SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
    }
    sHotKeys->keys.push_back(key);
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id)
{
    if (!sHotKeys || !ui::IsUiThread())
        return FALSE;
    const DWORD thread = GetCurrentThreadId();
    auto& keys = sHotKeys->keys;
    auto found = std::find_if(keys.begin(), keys.end(),
                              [&](const SHotKey& key) {
                                  return key.window == hwnd && key.id == id && (hwnd || key.thread == thread);
                              });
    if (found == keys.end())
    {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    if (Display* display = sHotKeys->display)
    {
        Ungrab(display, *found);
        XSync(display, False);
        ReadEvents();
    }
    keys.erase(found);
    return TRUE;
}
