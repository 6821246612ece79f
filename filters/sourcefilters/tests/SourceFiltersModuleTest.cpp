// The source filter module as the program meets it: registered by regsvr into a store of the test's own,
// its classes created by identifier, its property page with its dialog from the module's resources.

#include "filters/common/testing/FilterTesting.h"
#include "filters/sourcefilters/sourcefilters.h"

#include "com/ClassRegistry.h"
#include "com/OleCtl.h"
#include "com/TaskMemory.h"
#include "win32/Module.h"

#include <gtest/gtest.h>

using namespace filtertesting;

TEST(SourceFiltersModule, RegistersBothFiltersAndThePageForCreationByIdentifier)
{
    CRegistryHome home;
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ScreenCaptureFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(home.Register("sourcefilters"), 0);

    struct SClass
    {
        const CLSID* clsid;
        const char* name;
        bool filter;
    };
    for (SClass c : {SClass{&CLSID_QuickTimeDecoderFilter, "Ostrel QuickTime Decoder", true},
                     {&CLSID_ScreenCaptureFilter, "Ostrel Screen Capture", true},
                     {&CLSID_ScreenCapturePropertyPage, "Screen Capture Property Page", false}})
    {
        SCOPED_TRACE(c.name);
        const std::string key = "CLSID\\" + com::GuidToText(*c.clsid);
        EXPECT_EQ(home.ClassText(key), c.name);
        EXPECT_EQ(home.ClassText(key + "\\InprocServer32", "ThreadingModel"), "Both");
        const std::string instance = "CLSID\\" + com::GuidToText(CLSID_LegacyAmFilterCategory) +
                                     "\\Instance\\" + com::GuidToText(*c.clsid);
        EXPECT_EQ(home.ClassText(instance, "FriendlyName"), c.filter ? c.name : "<none>");
        EXPECT_EQ(home.HasClassKey(key + "\\Pins\\Output\\Types\\" + com::GuidToText(MEDIATYPE_Video) + "\\" +
                                   com::GuidToText(GUID_NULL)),
                  c.filter);
        ASSERT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
        object->Release();
    }

    // The screen capture filter names its page, which a frame creates by that name and which finds its dialog
    // in the module.
    IBaseFilter* filter = nullptr;
    ASSERT_EQ(
        CoCreateInstance(CLSID_ScreenCaptureFilter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter)),
        S_OK);
    const std::vector<CLSID> pages = NamedPages(filter);
    ASSERT_EQ(pages.size(), 1u);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(pages[0], nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page)), S_OK);
    PROPPAGEINFO info{};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.pszTitle), u"Screen Capture");
    EXPECT_GT(info.size.cx, 0);
    CoTaskMemFree(info.pszTitle);
    page->Release();
    filter->Release();

    ASSERT_EQ(home.Register("sourcefilters", true), 0);
    EXPECT_EQ(home.ClassText("CLSID\\" + com::GuidToText(CLSID_ScreenCaptureFilter)), "<none>");
}
