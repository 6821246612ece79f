#pragma once

// For tests of the client: the runtime library it loads (a name that stays valid), in place of the
// installed one. Forgets a runtime loaded before (which stays in memory), so the next InitializeQTML loads
// this one.

namespace quicktime::client
{
void SetRuntimeLibrary(const char* name);
} // namespace quicktime::client
