#pragma once

// The system filters of the dshow library: their configurations and their entry in the library's class
// table. Internal to the library.

#include "win32/Types.h"

struct GUID;
struct SDecoderRole;

namespace dshow
{
// Adds the reading filters to the class table (called once by the library's load function).
void StartReadingFilters();
} // namespace dshow

// The role of a DMO that the DMO wrapper can be initialised with; null for an unknown one.
const SDecoderRole* FindDmoRole(const GUID& dmo, const GUID& category);
