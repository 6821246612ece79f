// The timing module's double buffer and noise reducer, registered by regsvr into a store of the test's
// own and created by identifier.

#include "filters/common/testing/FilterTesting.h"
#include "filters/timingfilters/timingfilters.h"

#include "com/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace filtertesting;

TEST(TimingFiltersModule, RegistersTheDoubleBufferAndTheNoiceReducer)
{
    CRegistryHome home;
    ASSERT_EQ(home.Register("timingfilters"), 0);
    for (auto [clsid, name] : {std::pair{&CLSID_DoubleBufferFilter, "Ostrel Double Buffer"},
                               std::pair{&CLSID_NoiceReducerFilter, "Ostrel Noice Reducer"}})
    {
        SCOPED_TRACE(name);
        const std::string key = "CLSID\\" + com::GuidToText(*clsid);
        EXPECT_EQ(home.ClassText(key), name);
        EXPECT_EQ(home.ClassText(key + "\\Pins\\Input", "ConnectsToPin"), "Output");
        EXPECT_EQ(home.ClassText(key + "\\Pins\\Output", "ConnectsToPin"), "Input");
        EXPECT_TRUE(home.HasClassKey(key + "\\Pins\\Input\\Types\\" + com::GuidToText(GUID_NULL) + "\\" +
                                     com::GuidToText(GUID_NULL)));
        IBaseFilter* filter = nullptr;
        ASSERT_EQ(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter)), S_OK);
        for (PIN_DIRECTION direction : {PINDIR_INPUT, PINDIR_OUTPUT})
        {
            IPin* pin = FindFilterPin(filter, direction);
            ASSERT_NE(pin, nullptr);
            PIN_INFO info{};
            pin->QueryPinInfo(&info);
            EXPECT_EQ(std::u16string(info.achName), direction == PINDIR_INPUT ? u"Input" : u"Output");
            if (info.pFilter)
                info.pFilter->Release();
            pin->Release();
        }
        filter->Release();
    }
    ASSERT_EQ(home.Register("timingfilters", true), 0);
    EXPECT_FALSE(home.HasClassKey("CLSID\\" + com::GuidToText(CLSID_NoiceReducerFilter)));
}
