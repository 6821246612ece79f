#pragma once

// The source filter module: the QuickTime movie source and the screen capture source, created by class
// identifier, and the screen capture's settings and property page.

#include "filters/sourcefilters/ScreenCaptureSettings.h"

#include "com/Guid.h"

// {960F8E8B-8861-4C04-9085-49BECC635C99}
DEFINE_GUID(CLSID_QuickTimeDecoderFilter, 0x960F8E8B, 0x8861, 0x4C04, 0x90, 0x85, 0x49, 0xBE, 0xCC, 0x63,
            0x5C, 0x99);
// {282C96D3-8849-457E-881E-0749E50E5FFF}
DEFINE_GUID(CLSID_ScreenCaptureFilter, 0x282C96D3, 0x8849, 0x457E, 0x88, 0x1E, 0x07, 0x49, 0xE5, 0x0E, 0x5F,
            0xFF);
// {24740944-DECB-4C03-A829-283B31CD00BD}
DEFINE_GUID(CLSID_ScreenCapturePropertyPage, 0x24740944, 0xDECB, 0x4C03, 0xA8, 0x29, 0x28, 0x3B, 0x31, 0xCD,
            0x00, 0xBD);
