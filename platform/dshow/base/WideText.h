#pragma once

// Wide (UTF-16) text helpers of the base classes: names of filters and pins.

#include "win32/Types.h"

#include <string>

namespace dshowbase
{

size_t WideLength(LPCWSTR text);
// A copy in new[] memory (delete[]); null for null text.
WCHAR* WideDuplicate(LPCWSTR text);
// Copies at most size - 1 characters and always terminates.
void WideCopy(WCHAR* target, size_t size, LPCWSTR source);
// A copy in task memory; null for null text or when out of memory.
WCHAR* WideToTaskMemory(LPCWSTR text);
bool WideEqual(LPCWSTR a, LPCWSTR b);
// UTF-8 text of a wide text, for diagnostics and names.
std::string Narrow(LPCWSTR text);
std::u16string Widen(const char* text);

} // namespace dshowbase
