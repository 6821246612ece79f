// The effect filter module's class table: the colour converter and the audio indicator, with their
// registration data.

#include "filters/effectfilters/effectfilters.h"
#include "filters/effectfilters/AudioIndicatorFilter.h"
#include "filters/effectfilters/ColorConverterFilter.h"

#include "dshow/base/FactoryTemplate.h"

namespace
{
const AMOVIESETUP_MEDIATYPE kVideo = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo},
};
const AMOVIESETUP_FILTER kColorConverter = {&CLSID_ColorConverterFilter, u"Ostrel Color Converter",
                                            MERIT_DO_NOT_USE, 2, kPins};
const AMOVIESETUP_FILTER kAudioIndicator = {&CLSID_AudioIndicatorFilter, u"Ostrel Audio Indicator",
                                            MERIT_DO_NOT_USE, 2, kPins};
} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Ostrel Color Converter", &CLSID_ColorConverterFilter, CColorConverterFilter::CreateInstance, nullptr,
     &kColorConverter},
    {u"Ostrel Audio Indicator", &CLSID_AudioIndicatorFilter, CAudioIndicatorFilter::CreateInstance, nullptr,
     &kAudioIndicator},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
