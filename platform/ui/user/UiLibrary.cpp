#include "ui/user/UiLibrary.h"

namespace
{

// The ui library's process-wide state. Each step may use what the steps before it built, and libraries
// that load after this one (and register their resources as they load) find all of it ready.
void UiStartup()
{
    // 1. The test hook's responder and prompt log, which any prompt consults.
    ui::StartPromptHook();

    // 2. The resource tables, which libraries register as they load.
    ui::StartResourceModules();

    // 3. The window handle table, the window classes and the top-level list.
    ui::StartWindowTables();

    // 4. The message queue and the timers, which belong to windows.
    ui::StartMessageQueue();

    // 5. The icon and cursor table, the menus and the image lists, which windows hold.
    ui::StartIconTable();
    ui::StartMenuTable();
    ui::StartImageLists();

    // 6. The X11 screen's record (its connection is opened on first use).
    ui::StartScreen();

    // 7. The hot keys, which post to windows and threads.
    ui::StartHotKeys();
}

// In reverse. The records windows and Qt objects still reach during the process's teardown are kept (see
// each Stop function); only the plain records are freed.
void UiShutdown()
{
    ui::StopHotKeys();
    ui::StopScreen();
    ui::StopImageLists();
    ui::StopMenuTable();
    ui::StopIconTable();
    ui::StopMessageQueue();
    ui::StopWindowTables();
    ui::StopResourceModules();
    ui::StopPromptHook();
}

// Before any other initialiser of the library, after every other finaliser.
__attribute__((constructor(101))) void UiLoad()
{
    UiStartup();
}
__attribute__((destructor(101))) void UiUnload()
{
    UiShutdown();
}

} // namespace
