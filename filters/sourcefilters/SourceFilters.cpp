// The source filter module's class table: the QuickTime movie source and the screen capture source,
// with their registration data, and the screen capture's property page (a class of its own, so that a
// property frame can create it by its identifier).

#include "filters/sourcefilters/sourcefilters.h"
#include "filters/sourcefilters/QuickTimeDecoderFilter.h"
#include "filters/sourcefilters/ScreenCaptureFilter.h"
#include "filters/sourcefilters/ScreenCapturePropertyPage.h"
#include "filters/sourcefilters/SourcefiltersResources.h"

#include "dshow/base/FactoryTemplate.h"

namespace
{
const AMOVIESETUP_MEDIATYPE kVideo = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kOutput = {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo};
const AMOVIESETUP_FILTER kQuickTime = {&CLSID_QuickTimeDecoderFilter, u"Ostrel QuickTime Decoder",
                                       MERIT_DO_NOT_USE, 1, &kOutput};
const AMOVIESETUP_FILTER kScreenCapture = {&CLSID_ScreenCaptureFilter, u"Ostrel Screen Capture",
                                           MERIT_DO_NOT_USE, 1, &kOutput};
} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Ostrel QuickTime Decoder", &CLSID_QuickTimeDecoderFilter, CQuickTimeDecoderFilter::CreateInstance,
     nullptr, &kQuickTime},
    {u"Ostrel Screen Capture", &CLSID_ScreenCaptureFilter, CScreenCaptureFilter::CreateInstance, nullptr,
     &kScreenCapture},
    {u"Screen Capture Property Page", &CLSID_ScreenCapturePropertyPage,
     CSettingsPropertyPage::Create<CScreenCapturePropertyPage>, SourcefiltersResources, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
