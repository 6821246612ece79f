#pragma once

#include "corekit/Broadcaster.h"
#include "corekit/PointerList.h"
#include "win32/Types.h"
#include "winkit/Export.h"

enum EHotKeyMessage : LONG
{
    // a: the hot key's flag (the value given to Add); b: null.
    MessageHotKey = 43334953
};

// One registered hot key of a window; unregisters it when deleted.
class WINKIT_API CHotKeyEntry
{
public:
    // Registers the key combination on the window under the id.
    CHotKeyEntry(HWND window, unsigned short id, ULONG flag, UINT modifiers, UINT key);
    CHotKeyEntry(const CHotKeyEntry&) = delete;
    CHotKeyEntry& operator=(const CHotKeyEntry&) = delete;
    virtual ~CHotKeyEntry();

    HWND GetWindow() const { return mWindow; }
    unsigned short GetId() const { return mId; }
    ULONG GetFlag() const { return mFlag; }

private:
    HWND mWindow;
    unsigned short mId;
    ULONG mFlag;
};

// Registers hot keys of the whole display for a window and turns the window's WM_HOTKEY messages, passed
// on by its owner through Process, into MessageHotKey broadcasts that carry a value of the caller's.
class WINKIT_API CHotKeyListener : public CBroadcaster
{
public:
    CHotKeyListener() = default;
    CHotKeyListener(const CHotKeyListener&) = delete;
    CHotKeyListener& operator=(const CHotKeyListener&) = delete;
    ~CHotKeyListener() override;

    // The window that receives the hot keys of entries added from now on.
    void SetWindow(HWND window) { mWindow = window; }
    // The entry's id is the low 16 bits of flag when they lie in 1 to 0xBFFF, else 0. A key that cannot be
    // registered (taken by another program) stays in the list and never fires.
    void Add(ULONG flag, bool control, bool alt, bool shift, unsigned char key);
    // The flag of the first entry with the id; 0 when none has it.
    ULONG GetFlagById(int id) const;
    // Broadcasts MessageHotKey with the id's flag, unless that is 0.
    void Process(int id);
    // Deletes every entry, which unregisters its hot key.
    void Reset();

private:
    HWND mWindow = nullptr;
    CPointerList mEntries; // of owned CHotKeyEntry, in order of addition
};
