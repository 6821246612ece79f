#pragma once

// The com library's process-wide state: each file builds its own record in its Start function, and the
// library's load function calls them in a fixed order (see ComLibrary.cpp). Internal to the library.

namespace com
{

void StartApartments();
void StopApartments();
void StartClassRegistry();
void StopClassRegistry();
// Unloads the modules that serve no objects (CoFreeUnusedLibraries and the last CoUninitialize).
void FreeUnusedModules();

} // namespace com
