// The effect filter module registered by regsvr into a store of the test's own: every filter and every
// page of its table, each created by its identifier.

#include "filters/common/testing/FilterTesting.h"
#include "filters/effectfilters/effectfilters.h"

#include "com/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace filtertesting;

// Registers the effect filter module and walks a table of its classes, checking for each what
// registration wrote under its key and that COM can create an object from it. A second table asks
// for settings interfaces directly at creation. The module is then unregistered and two of the
// keys must be gone. The order matters, since each creation depends on the registration made at
// the start.
TEST(EffectFiltersModule, RegistersEveryFilterAndPageForCreationByIdentifier)
{
    CRegistryHome home;
    ASSERT_EQ(home.Register("effectfilters"), 0);
    struct SClass
    {
        const CLSID* clsid;
        const char* name;
        bool filter;
    };
    // The flag picks both the expected keys and the interface asked for: a filter has pin types
    // and answers IBaseFilter, a page has no pin types and answers IPropertyPage.
    const SClass classes[] = {
        {&CLSID_VideoScalerFilter, "Ostrel Video Scaler", true},
        {&CLSID_ColorConverterFilter, "Ostrel Color Converter", true},
        {&CLSID_MotionDetectorFilter, "Ostrel Motion Detector", true},
        {&CLSID_VideoEffectFilter, "Ostrel Video Effect", true},
        {&CLSID_AudioIndicatorFilter, "Ostrel Audio Indicator", true},
        {&CLSID_ColorPropertyPage, "Color Property Page", false},
        {&CLSID_MotionDetectionPropertyPage, "Motion Detection Property Page", false},
        {&CLSID_VideoEffectPropertyPage, "Video Effect Property Page", false},
        {&CLSID_ScalingPropertyPage, "Scaling Property Page", false},
        {&CLSID_VideoSizePropertyPage, "Video Size Property Page", false},
        {&CLSID_VideoSpecifyPropertyPage, "Video Specify Property Page", false},
    };
    for (const SClass& c : classes)
    {
        SCOPED_TRACE(c.name);
        const std::string key = "CLSID\\" + com::GuidToText(*c.clsid);
        EXPECT_EQ(home.ClassText(key), c.name);
        EXPECT_EQ(home.ClassText(key + "\\InprocServer32", "ThreadingModel"), "Both");
        // The result is compared with the flag instead of expected true, so the same loop proves
        // that pages have no pin keys.
        for (const char* pin : {"Input", "Output"})
            EXPECT_EQ(home.HasClassKey(key + "\\Pins\\" + pin + "\\Types\\" +
                                       com::GuidToText(MEDIATYPE_Video) + "\\" + com::GuidToText(GUID_NULL)),
                      c.filter);
        if (c.filter)
        {
            IBaseFilter* filter = nullptr;
            ASSERT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter)), S_OK);
            // The pin comes back with a reference to release. A missing pin is only an EXPECT
            // failure, so the filter below is still released.
            IPin* output = FindFilterPin(filter, PINDIR_OUTPUT);
            EXPECT_NE(output, nullptr);
            if (output)
                output->Release();
            filter->Release();
        }
        else
        {
            IPropertyPage* page = nullptr;
            ASSERT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page)), S_OK);
            page->Release();
        }
    }
    // Each filter answers the settings its callers use by identifier.
    struct SSettings
    {
        const CLSID* clsid;
        const IID* iid;
    };
    for (SSettings s : {SSettings{&CLSID_ColorConverterFilter, &IID_IVideoSizeSettings},
                        {&CLSID_VideoScalerFilter, &IID_IVideoScalerSettings},
                        {&CLSID_VideoEffectFilter, &IID_IVideoEffectSettings},
                        {&CLSID_MotionDetectorFilter, &IID_IMotionDetectorSettings},
                        {&CLSID_MotionDetectorFilter, &IID_IVideoSizeSettings},
                        {&CLSID_VideoScalerFilter, &IID_IOutputColorSettings}})
    {
        IUnknown* settings = nullptr;
        // The settings interface is requested in the creation call itself, so S_OK also proves
        // that the filter answers it.
        ASSERT_EQ(CoCreateInstance(*s.clsid, nullptr, CLSCTX_INPROC_SERVER, *s.iid,
                                   reinterpret_cast<void**>(&settings)),
                  S_OK)
            << com::GuidToText(*s.iid);
        settings->Release();
    }
    // The second argument turns the call into unregistration. The two keys checked after it are
    // the last filter and the last page of the table.
    ASSERT_EQ(home.Register("effectfilters", true), 0);
    EXPECT_FALSE(home.HasClassKey("CLSID\\" + com::GuidToText(CLSID_AudioIndicatorFilter)));
    EXPECT_FALSE(home.HasClassKey("CLSID\\" + com::GuidToText(CLSID_VideoSpecifyPropertyPage)));
}
