#include "winkit/HotKeyListener.h"

#include "ui/WinUser.h"
#include "win32/Atom.h"

CHotKeyEntry::CHotKeyEntry(HWND window, unsigned short id, ULONG flag, UINT modifiers, UINT key)
    : mWindow(window), mId(id), mFlag(flag)
{
    // A failed registration is not reported: the entry just never fires.
    ::RegisterHotKey(mWindow, mId, modifiers, key);
}

CHotKeyEntry::~CHotKeyEntry()
{
    ::UnregisterHotKey(mWindow, mId);
}

CHotKeyListener::~CHotKeyListener()
{
    Reset();
}

void CHotKeyListener::Add(ULONG flag, bool control, bool alt, bool shift, unsigned char key)
{
    const unsigned short id = ::GlobalAddAtom(MAKEINTATOM(flag & 0xFFFF));
    UINT modifiers = 0;
    if (control)
        modifiers |= MOD_CONTROL;
    if (alt)
        modifiers |= MOD_ALT;
    if (shift)
        modifiers |= MOD_SHIFT;
    mEntries.Add(new CHotKeyEntry(mWindow, id, flag, modifiers, key));
}

ULONG CHotKeyListener::GetFlagById(int id) const
{
    for (int i = 0; i < mEntries.GetItemCount(); ++i)
    {
        auto* entry = static_cast<CHotKeyEntry*>(mEntries.GetAt(i));
        if (entry->GetId() == id)
            return entry->GetFlag();
    }
    return 0;
}

void CHotKeyListener::Process(int id)
{
    if (ULONG flag = GetFlagById(id))
        Broadcast(MessageHotKey, reinterpret_cast<const void*>(static_cast<ULONG_PTR>(flag)), nullptr);
}

void CHotKeyListener::Reset()
{
    for (int i = 0; i < mEntries.GetItemCount(); ++i)
        delete static_cast<CHotKeyEntry*>(mEntries.GetAt(i));
    mEntries.RemoveAll();
}
