// The effect filter module's class table: the video scaler, the colour converter, the motion detector,
// the video effect filter and the audio indicator with their registration data, and the six property
// pages the filters name (classes of their own, so that a property frame can create them by identifier).

#include "filters/effectfilters/effectfilters.h"
#include "filters/effectfilters/AudioIndicatorFilter.h"
#include "filters/effectfilters/ColorConverterFilter.h"
#include "filters/effectfilters/ColorPropertyPage.h"
#include "filters/effectfilters/EffectfiltersResources.h"
#include "filters/effectfilters/MotionDetectionPropertyPage.h"
#include "filters/effectfilters/MotionDetectorFilter.h"
#include "filters/effectfilters/ScalingPropertyPage.h"
#include "filters/effectfilters/VideoEffectFilter.h"
#include "filters/effectfilters/VideoEffectPropertyPage.h"
#include "filters/effectfilters/VideoScalerFilter.h"
#include "filters/effectfilters/VideoSizePropertyPage.h"
#include "filters/effectfilters/VideoSpecifyPropertyPage.h"

#include "dshow/base/FactoryTemplate.h"

namespace
{
const AMOVIESETUP_MEDIATYPE kVideo = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo},
};
const AMOVIESETUP_FILTER kVideoScaler = {&CLSID_VideoScalerFilter, u"Ostrel Video Scaler", MERIT_DO_NOT_USE,
                                         2, kPins};
const AMOVIESETUP_FILTER kColorConverter = {&CLSID_ColorConverterFilter, u"Ostrel Color Converter",
                                            MERIT_DO_NOT_USE, 2, kPins};
const AMOVIESETUP_FILTER kMotionDetector = {&CLSID_MotionDetectorFilter, u"Ostrel Motion Detector",
                                            MERIT_DO_NOT_USE, 2, kPins};
const AMOVIESETUP_FILTER kVideoEffect = {&CLSID_VideoEffectFilter, u"Ostrel Video Effect", MERIT_DO_NOT_USE,
                                         2, kPins};
const AMOVIESETUP_FILTER kAudioIndicator = {&CLSID_AudioIndicatorFilter, u"Ostrel Audio Indicator",
                                            MERIT_DO_NOT_USE, 2, kPins};
} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Ostrel Video Scaler", &CLSID_VideoScalerFilter, CVideoScalerFilter::CreateInstance, nullptr,
     &kVideoScaler},
    {u"Ostrel Color Converter", &CLSID_ColorConverterFilter, CColorConverterFilter::CreateInstance, nullptr,
     &kColorConverter},
    {u"Ostrel Motion Detector", &CLSID_MotionDetectorFilter, CMotionDetectorFilter::CreateInstance, nullptr,
     &kMotionDetector},
    {u"Ostrel Video Effect", &CLSID_VideoEffectFilter, CVideoEffectFilter::CreateInstance, nullptr,
     &kVideoEffect},
    {u"Ostrel Audio Indicator", &CLSID_AudioIndicatorFilter, CAudioIndicatorFilter::CreateInstance, nullptr,
     &kAudioIndicator},
    // The pages' resources join the chain with the first of them.
    {u"Color Property Page", &CLSID_ColorPropertyPage, CSettingsPropertyPage::Create<CColorPropertyPage>,
     EffectfiltersResources, nullptr},
    {u"Motion Detection Property Page", &CLSID_MotionDetectionPropertyPage,
     CSettingsPropertyPage::Create<CMotionDetectionPropertyPage>, nullptr, nullptr},
    {u"Video Effect Property Page", &CLSID_VideoEffectPropertyPage,
     CSettingsPropertyPage::Create<CVideoEffectPropertyPage>, nullptr, nullptr},
    {u"Scaling Property Page", &CLSID_ScalingPropertyPage,
     CSettingsPropertyPage::Create<CScalingPropertyPage>, nullptr, nullptr},
    {u"Video Size Property Page", &CLSID_VideoSizePropertyPage,
     CSettingsPropertyPage::Create<CVideoSizePropertyPage>, nullptr, nullptr},
    {u"Video Specify Property Page", &CLSID_VideoSpecifyPropertyPage,
     CSettingsPropertyPage::Create<CVideoSpecifyPropertyPage>, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
