// The timing module's class table: the pulse regulator with its registration data, and its property page.

#include "filters/timingfilters/timingfilters.h"
#include "filters/timingfilters/PulseRegulatorFilter.h"
#include "filters/timingfilters/PulseRegulatorPropertyPage.h"
#include "filters/timingfilters/TimingfiltersResources.h"

#include "dshow/base/FactoryTemplate.h"

namespace
{
const AMOVIESETUP_MEDIATYPE kAny = {&GUID_NULL, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, &kAny},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, &kAny},
};
const AMOVIESETUP_FILTER kPulseRegulator = {&CLSID_PulseRegulatorFilter, u"Ostrel Pulse Regulator",
                                            MERIT_DO_NOT_USE, 2, kPins};
} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Ostrel Pulse Regulator", &CLSID_PulseRegulatorFilter, CPulseRegulatorFilter::CreateInstance, nullptr,
     &kPulseRegulator},
    {u"Pulse Regulator Property Page", &CLSID_PulseRegulatorPropertyPage,
     CPulseRegulatorPropertyPage::CreateInstance, TimingfiltersResources, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
