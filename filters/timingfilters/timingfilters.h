#pragma once

// The timing module: the pulse regulator, created by class identifier, its settings and its page; the
// double buffer and the noise reducer, offered to any graph builder through their registration.

#include "filters/timingfilters/PulseRegulator.h"

#include "com/Guid.h"

// {C0760CF4-DF79-4CA2-AE95-2BDD322E8987}
DEFINE_GUID(CLSID_PulseRegulatorFilter, 0xC0760CF4, 0xDF79, 0x4CA2, 0xAE, 0x95, 0x2B, 0xDD, 0x32, 0x2E, 0x89,
            0x87);
// {F42E8507-9F9C-48CB-89D4-C22AFC3C731A}
DEFINE_GUID(CLSID_DoubleBufferFilter, 0xF42E8507, 0x9F9C, 0x48CB, 0x89, 0xD4, 0xC2, 0x2A, 0xFC, 0x3C, 0x73,
            0x1A);
// {436B1D61-06BE-4C43-8C70-D0A8FF6CE99A}
DEFINE_GUID(CLSID_NoiceReducerFilter, 0x436B1D61, 0x06BE, 0x4C43, 0x8C, 0x70, 0xD0, 0xA8, 0xFF, 0x6C, 0xE9,
            0x9A);
// {83ABFB44-1EEE-4A52-AA37-36EAC8E4AA81}
DEFINE_GUID(CLSID_PulseRegulatorPropertyPage, 0x83ABFB44, 0x1EEE, 0x4A52, 0xAA, 0x37, 0x36, 0xEA, 0xC8, 0xE4,
            0xAA, 0x81);
