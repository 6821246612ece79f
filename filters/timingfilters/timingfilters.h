#pragma once

// The timing module: the pulse regulator, created by class identifier, its settings and its page.

#include "filters/timingfilters/PulseRegulator.h"

#include "com/Guid.h"

// {C0760CF4-DF79-4CA2-AE95-2BDD322E8987}
DEFINE_GUID(CLSID_PulseRegulatorFilter, 0xC0760CF4, 0xDF79, 0x4CA2, 0xAE, 0x95, 0x2B, 0xDD, 0x32, 0x2E, 0x89,
            0x87);
// {83ABFB44-1EEE-4A52-AA37-36EAC8E4AA81}
DEFINE_GUID(CLSID_PulseRegulatorPropertyPage, 0x83ABFB44, 0x1EEE, 0x4A52, 0xAA, 0x37, 0x36, 0xEA, 0xC8, 0xE4,
            0xAA, 0x81);
