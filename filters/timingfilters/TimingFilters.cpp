// The timing module's class table: the pulse regulator, the double buffer and the noise reducer with their
// registration data, and the pulse regulator's property page.

#include "filters/timingfilters/timingfilters.h"
#include "filters/timingfilters/DoubleBufferFilter.h"
#include "filters/timingfilters/NoiceReducerFilter.h"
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
const AMOVIESETUP_FILTER kDoubleBuffer = {&CLSID_DoubleBufferFilter, u"Ostrel Double Buffer",
                                          MERIT_DO_NOT_USE, 2, kPins};
const AMOVIESETUP_FILTER kNoiceReducer = {&CLSID_NoiceReducerFilter, u"Ostrel Noice Reducer",
                                          MERIT_DO_NOT_USE, 2, kPins};
} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Ostrel Pulse Regulator", &CLSID_PulseRegulatorFilter, CPulseRegulatorFilter::CreateInstance, nullptr,
     &kPulseRegulator},
    {u"Ostrel Double Buffer", &CLSID_DoubleBufferFilter, CDoubleBufferFilter::CreateInstance, nullptr,
     &kDoubleBuffer},
    {u"Ostrel Noice Reducer", &CLSID_NoiceReducerFilter, CNoiceReducerFilter::CreateInstance, nullptr,
     &kNoiceReducer},
    {u"Pulse Regulator Property Page", &CLSID_PulseRegulatorPropertyPage,
     CSettingsPropertyPage::Create<CPulseRegulatorPropertyPage>, TimingfiltersResources, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
