#pragma once

// The UI thread's message queue, sent messages from other threads, timers and modal loops. Internal to
// the ui library.

#include "ui/WinUser.h"

namespace ui
{

// Starts the queue on the UI thread (called once the application object exists).
void InitMessageQueue();
DWORD UiThreadId();
// Forget a destroyed window's timers and queued messages.
void KillWindowTimers(HWND hwnd);
void DropWindowMessages(HWND hwnd);
// Runs a nested event loop until the dialog ends (EndDialog), is destroyed or the application quits.
void RunModalLoop(HWND dialog);
void EndModalLoop(HWND dialog);
bool IsInModalLoop(HWND dialog);
bool IsQuitPending();
} // namespace ui
