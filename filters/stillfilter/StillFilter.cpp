// The still pictures module's class table: the slide-show source with its registration data.

#include "filters/stillfilter/stillfilter.h"
#include "filters/stillfilter/StillPicturesFilter.h"

#include "dshow/base/FactoryTemplate.h"

namespace
{
const AMOVIESETUP_MEDIATYPE kVideo = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kOutput = {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo};
const AMOVIESETUP_FILTER kStillPictures = {&CLSID_StillPicturesFilter, u"Ostrel Still Pictures",
                                           MERIT_DO_NOT_USE, 1, &kOutput};
} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Ostrel Still Pictures", &CLSID_StillPicturesFilter, CStillPicturesFilter::CreateInstance, nullptr,
     &kStillPictures},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
