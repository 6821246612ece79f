#pragma once

// The ui library's process-wide state: each file builds its own record in its Start function, and the
// library's load function calls them in a fixed order (see UiLibrary.cpp).

namespace ui
{

void StartPromptHook();
void StopPromptHook();
void StartResourceModules();
void StopResourceModules();
void StartWindowTables();
void StopWindowTables();
void StartMessageQueue();
void StopMessageQueue();
void StartIconTable();
void StopIconTable();
void StartMenuTable();
void StopMenuTable();
void StartImageLists();
void StopImageLists();
void StartScreen();
void StopScreen();
void StartHotKeys();
void StopHotKeys();

} // namespace ui
