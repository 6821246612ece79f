#pragma once

// The effect filter module: the colour converter (the export graphs' "Video Scaler") with its settings,
// and the audio indicator; their class identifiers and the identifiers of the converter's pages.

#include "filters/common/OutputColorSettings.h"
#include "filters/effectfilters/VideoSizeSettings.h"

#include "com/Guid.h"

// {52F3F833-0B06-4436-AD59-0D7DCE7ABE1F}
DEFINE_GUID(CLSID_ColorConverterFilter, 0x52F3F833, 0x0B06, 0x4436, 0xAD, 0x59, 0x0D, 0x7D, 0xCE, 0x7A, 0xBE,
            0x1F);
// {903B5776-ED89-4F35-8875-A76B34E6597D}
DEFINE_GUID(CLSID_AudioIndicatorFilter, 0x903B5776, 0xED89, 0x4F35, 0x88, 0x75, 0xA7, 0x6B, 0x34, 0xE6, 0x59,
            0x7D);
// {B0F6F681-DD4B-47AC-8541-EE0EF4D4FFD6}
DEFINE_GUID(CLSID_ColorPropertyPage, 0xB0F6F681, 0xDD4B, 0x47AC, 0x85, 0x41, 0xEE, 0x0E, 0xF4, 0xD4, 0xFF,
            0xD6);
// The scaling and the video size pages.
// {9967C3F6-B8D2-4C60-9578-DBA725A760C9}
DEFINE_GUID(CLSID_ScalingPropertyPage, 0x9967C3F6, 0xB8D2, 0x4C60, 0x95, 0x78, 0xDB, 0xA7, 0x25, 0xA7, 0x60,
            0xC9);
// {B889BE60-3E33-4D56-B93E-4FF7289F5D12}
DEFINE_GUID(CLSID_VideoSizePropertyPage, 0xB889BE60, 0x3E33, 0x4D56, 0xB9, 0x3E, 0x4F, 0xF7, 0x28, 0x9F, 0x5D,
            0x12);
