#pragma once

// The effect filter module: the colour converter (the export graphs' "Video Scaler") with its settings,
// the video scaler, the video effect filter, the motion detector and the audio indicator; their class
// identifiers and the identifiers of their property pages.

#include "filters/common/OutputColorSettings.h"
#include "filters/effectfilters/MotionDetectorSettings.h"
#include "filters/effectfilters/VideoEffectSettings.h"
#include "filters/effectfilters/VideoScalerSettings.h"
#include "filters/effectfilters/VideoSizeSettings.h"

#include "com/Guid.h"

// {52F3F833-0B06-4436-AD59-0D7DCE7ABE1F}
DEFINE_GUID(CLSID_ColorConverterFilter, 0x52F3F833, 0x0B06, 0x4436, 0xAD, 0x59, 0x0D, 0x7D, 0xCE, 0x7A, 0xBE,
            0x1F);
// {D8B6B3F7-470E-4986-80B7-CADCE9429846}
DEFINE_GUID(CLSID_VideoScalerFilter, 0xD8B6B3F7, 0x470E, 0x4986, 0x80, 0xB7, 0xCA, 0xDC, 0xE9, 0x42, 0x98,
            0x46);
// {B2912608-FF3F-42BA-8E3C-D70C9AD4FD8A}
DEFINE_GUID(CLSID_VideoEffectFilter, 0xB2912608, 0xFF3F, 0x42BA, 0x8E, 0x3C, 0xD7, 0x0C, 0x9A, 0xD4, 0xFD,
            0x8A);
// {1B4DDAE1-9158-41F9-A0DD-A3BAE7C4CC53}
DEFINE_GUID(CLSID_MotionDetectorFilter, 0x1B4DDAE1, 0x9158, 0x41F9, 0xA0, 0xDD, 0xA3, 0xBA, 0xE7, 0xC4, 0xCC,
            0x53);
// {903B5776-ED89-4F35-8875-A76B34E6597D}
DEFINE_GUID(CLSID_AudioIndicatorFilter, 0x903B5776, 0xED89, 0x4F35, 0x88, 0x75, 0xA7, 0x6B, 0x34, 0xE6, 0x59,
            0x7D);

// {B0F6F681-DD4B-47AC-8541-EE0EF4D4FFD6}
DEFINE_GUID(CLSID_ColorPropertyPage, 0xB0F6F681, 0xDD4B, 0x47AC, 0x85, 0x41, 0xEE, 0x0E, 0xF4, 0xD4, 0xFF,
            0xD6);
// {9967C3F6-B8D2-4C60-9578-DBA725A760C9}
DEFINE_GUID(CLSID_ScalingPropertyPage, 0x9967C3F6, 0xB8D2, 0x4C60, 0x95, 0x78, 0xDB, 0xA7, 0x25, 0xA7, 0x60,
            0xC9);
// {B889BE60-3E33-4D56-B93E-4FF7289F5D12}
DEFINE_GUID(CLSID_VideoSizePropertyPage, 0xB889BE60, 0x3E33, 0x4D56, 0xB9, 0x3E, 0x4F, 0xF7, 0x28, 0x9F, 0x5D,
            0x12);
// {7E0433D5-E2C0-4C70-AA19-6178AB4FEB35}
DEFINE_GUID(CLSID_MotionDetectionPropertyPage, 0x7E0433D5, 0xE2C0, 0x4C70, 0xAA, 0x19, 0x61, 0x78, 0xAB, 0x4F,
            0xEB, 0x35);
// {94863B16-7F2C-4AF3-B765-E268E0CFC260}
DEFINE_GUID(CLSID_VideoEffectPropertyPage, 0x94863B16, 0x7F2C, 0x4AF3, 0xB7, 0x65, 0xE2, 0x68, 0xE0, 0xCF,
            0xC2, 0x60);
// {9006069B-6211-4F80-963C-01051981D58B}
DEFINE_GUID(CLSID_VideoSpecifyPropertyPage, 0x9006069B, 0x6211, 0x4F80, 0x96, 0x3C, 0x01, 0x05, 0x19, 0x81,
            0xD5, 0x8B);
