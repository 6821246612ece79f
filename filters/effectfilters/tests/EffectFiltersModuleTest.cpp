// The effect filter module registered by regsvr into a store of the test's own and its filters created by
// identifier.

#include "filters/common/testing/FilterTesting.h"
#include "filters/effectfilters/effectfilters.h"

#include "com/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace filtertesting;

TEST(EffectFiltersModule, RegistersTheConverterAndTheIndicator)
{
    CRegistryHome home;
    ASSERT_EQ(home.Register("effectfilters"), 0);
    for (auto [clsid, name] : {std::pair{&CLSID_ColorConverterFilter, "Ostrel Color Converter"},
                               std::pair{&CLSID_AudioIndicatorFilter, "Ostrel Audio Indicator"}})
    {
        SCOPED_TRACE(name);
        const std::string key = "CLSID\\" + com::GuidToText(*clsid);
        EXPECT_EQ(home.ClassText(key), name);
        for (const char* pin : {"Input", "Output"})
            EXPECT_TRUE(home.HasClassKey(key + "\\Pins\\" + pin + "\\Types\\" +
                                         com::GuidToText(MEDIATYPE_Video) + "\\" +
                                         com::GuidToText(GUID_NULL)));
        IBaseFilter* filter = nullptr;
        ASSERT_EQ(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter)), S_OK);
        IPin* output = FindFilterPin(filter, PINDIR_OUTPUT);
        EXPECT_NE(output, nullptr);
        if (output)
            output->Release();
        filter->Release();
    }
    IVideoSizeSettings* settings = nullptr;
    ASSERT_EQ(
        CoCreateInstance(CLSID_ColorConverterFilter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&settings)),
        S_OK);
    settings->Release();
    ASSERT_EQ(home.Register("effectfilters", true), 0);
    EXPECT_FALSE(home.HasClassKey("CLSID\\" + com::GuidToText(CLSID_AudioIndicatorFilter)));
}
