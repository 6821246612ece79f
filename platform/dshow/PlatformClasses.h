#pragma once

// The classes the dshow library serves to CoCreateInstance: each area of the library adds its own in its
// Start function, which the library's load function calls in a fixed order (see DshowLibrary.cpp).
// Internal to the library.

#include "dshow/base/FactoryTemplate.h"

namespace dshow
{

void AddPlatformClass(const CFactoryTemplate& factoryTemplate);

// The areas.
void StartRuntimeClasses(); // graph manager, system clock, memory allocator

} // namespace dshow
