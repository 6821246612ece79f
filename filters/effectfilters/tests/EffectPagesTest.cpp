// The effect filters' six property pages as a property frame uses them: created by identifier from the
// registered module, given the filter, opened as a dialog (offscreen), showing the filter's settings, and
// applying what the user changed.

#include "filters/common/testing/FilterTesting.h"
#include "filters/effectfilters/effectfilters.h"

#include "com/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace filtertesting;

namespace
{
// Checks the property pages against live filters. The fixture registers the module so that filters
// and pages can be created by identifier. Each page test gives a new filter known settings, opens
// the page on it, reads and changes controls by their numbers, applies, and then reads the filter
// back through the same interface. The page stands in a block of its own, so it is closed before
// the filter is released. What the user changes reaches the filter through Apply.
class EffectPages : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test tries to create
    // classes that were not registered.
    void SetUp() override { ASSERT_EQ(mHome.Register("effectfilters"), 0); }

    template <typename TSettings>
    TSettings* Create(const CLSID& clsid)
    {
        // The pointer starts null and stays so if creation fails. On success the caller owns the
        // one reference and has to release it.
        TSettings* settings = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, SInterfaceId<TSettings>::value,
                                   reinterpret_cast<void**>(&settings)),
                  S_OK);
        return settings;
    }

    // gtest builds a new fixture for each test, so each one has its own registration. It is
    // destroyed after the body, by which time the test has released its objects.
    CRegistryHome mHome;
};
} // namespace

TEST_F(EffectPages, TheColourPageSetsTheOutputColour)
{
    IOutputColorSettings* colors = Create<IOutputColorSettings>(CLSID_ColorConverterFilter);
    // A known colour is set first, so the text the page shows must have come from the filter.
    colors->SetOutputColor(ColorRgb32);
    {
        CTestPropertyPage page(CLSID_ColorPropertyPage, colors, u"Color");
        EXPECT_EQ(page.Text(1024), "RGB32");
        page.Choose(1024, 5);
        page.Apply();
        EXPECT_EQ(page.Text(1024), "RGBA32");
    }
    EColorFormat color = ColorNone;
    colors->GetOutputColor(&color);
    EXPECT_EQ(color, ColorRgba32);
    colors->Release();
}

TEST_F(EffectPages, TheScalingPageSetsTheAspectRatiosAndTheScaling)
{
    IVideoSizeSettings* sizes = Create<IVideoSizeSettings>(CLSID_ColorConverterFilter);
    // Only the use of the input's ratio is switched off. The use of the stream's ratio keeps its
    // default, which the page shows as checked.
    sizes->SetUseInputAspectRatio(false);
    sizes->SetOutputAspectRatio(1.85);
    {
        CTestPropertyPage page(CLSID_ScalingPropertyPage, sizes, u"Scaling");
        // The stream's ratio: its controls hidden. A ratio of no row of the list: "Other..." and the edit.
        EXPECT_TRUE(page.Checked(1029));
        for (int id : {1022, 1023, 1024})
            EXPECT_FALSE(page.Visible(id)) << id;
        EXPECT_FALSE(page.Checked(1030));
        EXPECT_EQ(page.Text(1018), "Other...");
        EXPECT_TRUE(page.Visible(1019));
        EXPECT_EQ(page.Text(1019), "1.85");
        EXPECT_EQ(page.Text(1020), "Letter box");

        page.Click(1029);
        EXPECT_TRUE(page.Visible(1023));
        EXPECT_EQ(page.Text(1023), "4 : 3");
        EXPECT_FALSE(page.Visible(1024));
        page.Choose(1023, 2);
        // The text comes back as "2.50" after Apply, so the page has written the ratio out again
        // with two decimals.
        page.Type(1019, "2.5");
        page.Choose(1020, 1);
        page.Apply();
        EXPECT_EQ(page.Text(1023), "16 : 9");
        EXPECT_EQ(page.Text(1019), "2.50");

        // A ratio the list has shows without the edit; the input's ratio hides them all.
        page.Choose(1018, 4);
        EXPECT_FALSE(page.Visible(1019));
        // No Apply follows this click or the choice before it. The filter must therefore still
        // hold the 2.5 and the unchecked flag of the earlier Apply.
        page.Click(1030);
        EXPECT_FALSE(page.Visible(1018));
    }
    // Each variable starts with a value other than the expected one, so a getter that wrote
    // nothing would be noticed.
    bool useStream = true, useInput = true;
    double input = 0, output = 0;
    TVideoScaling scaling = VideoScalingLetterBox;
    sizes->GetUseStreamAspectRatio(&useStream);
    sizes->GetUseInputAspectRatio(&useInput);
    sizes->GetInputAspectRatio(&input);
    sizes->GetOutputAspectRatio(&output);
    sizes->GetVideoScaling(&scaling);
    EXPECT_FALSE(useStream);
    EXPECT_FALSE(useInput);
    EXPECT_DOUBLE_EQ(input, 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(output, 2.5);
    EXPECT_EQ(scaling, VideoScalingPanScan);
    sizes->Release();
}

TEST_F(EffectPages, TheVideoSizePageSetsTheSizeOrTheInputs)
{
    IVideoSizeSettings* sizes = Create<IVideoSizeSettings>(CLSID_VideoEffectFilter);
    sizes->SetAutoSize(false);
    sizes->SetWidth(640);
    sizes->SetHeight(360);
    WORD width = 0, height = 0;
    {
        CTestPropertyPage page(CLSID_VideoSizePropertyPage, sizes, u"Video Size");
        EXPECT_TRUE(page.Checked(1028));
        EXPECT_FALSE(page.Checked(1027));
        EXPECT_TRUE(page.Visible(1013));
        EXPECT_EQ(page.Text(1013), "640");
        EXPECT_EQ(page.Text(1015), "360");
        page.Type(1013, "720");
        // Text that is no number leaves the height at 360, while the width typed beside it is
        // still applied.
        page.Type(1015, "not a number");
        page.Apply();
        sizes->GetWidth(&width);
        sizes->GetHeight(&height);
        EXPECT_EQ(width, 720);
        EXPECT_EQ(height, 360);

        // The size controls hide at once, but the filter turns to automatic size only with the
        // second Apply.
        page.Click(1027);
        for (int id : {1012, 1013, 1014, 1015})
            EXPECT_FALSE(page.Visible(id)) << id;
        page.Apply();
    }
    bool automatic = false;
    sizes->GetAutoSize(&automatic);
    EXPECT_TRUE(automatic);
    sizes->Release();
}

TEST_F(EffectPages, TheMotionPageSetsTheSensitivityAndTheDuration)
{
    IMotionDetectorSettings* motion = Create<IMotionDetectorSettings>(CLSID_MotionDetectorFilter);
    // 2.4 is not a whole number of seconds, and the page shows it as "2 Seconds".
    motion->SetMotionDuration(2.4);
    motion->SetSensitivity(7);
    {
        CTestPropertyPage page(CLSID_MotionDetectionPropertyPage, motion, u"Motion Detection");
        EXPECT_EQ(page.Text(1023), "2 Seconds");
        EXPECT_EQ(page.Text(1021), "7");
        // Rows count from zero and values from one: row 2 is 3 seconds, and row 0 of the
        // sensitivity list is 1.
        page.Choose(1023, 2);
        page.Choose(1021, 0);
        page.Apply();
    }
    double duration = 0;
    unsigned char sensitivity = 0;
    motion->GetMotionDuration(&duration);
    motion->GetSensitivity(&sensitivity);
    EXPECT_EQ(duration, 3.0);
    EXPECT_EQ(sensitivity, 1);
    motion->Release();
}

TEST_F(EffectPages, TheVideoEffectPageSetsTheEffect)
{
    IVideoEffectSettings* effect = Create<IVideoEffectSettings>(CLSID_VideoEffectFilter);
    effect->SetVideoEffect(200);
    {
        CTestPropertyPage page(CLSID_VideoEffectPropertyPage, effect, u"Video Effect");
        EXPECT_EQ(page.Text(1026), "Line Art");
        EXPECT_EQ(page.Text(1021), "5");
        // The row is not the code: row 3 is "Sculpture", which the filter stores as 201.
        page.Choose(1026, 3);
        page.Apply();
        EXPECT_EQ(page.Text(1026), "Sculpture");
    }
    int code = 0;
    effect->GetVideoEffect(&code);
    EXPECT_EQ(code, 201);
    effect->Release();
}

TEST_F(EffectPages, TheVideoSpecifyPageSetsTheFrameSizeBeforeTheRectangles)
{
    IVideoScalerSettings* scaler = Create<IVideoScalerSettings>(CLSID_VideoScalerFilter);
    {
        CTestPropertyPage page(CLSID_VideoSpecifyPropertyPage, scaler, u"Video Specify");
        EXPECT_EQ(page.Text(1038), "320");
        EXPECT_EQ(page.Text(1036), "320");
        EXPECT_EQ(page.Text(1037), "240");
        page.Type(1038, "640");
        page.Type(1039, "480");
        page.Type(1034, "16");
        page.Type(1032, "64");
        page.Apply();
    }
    WORD target = 0, x = 0, width = 0, input = 0;
    scaler->GetTargetWidth(&target);
    scaler->GetOutputX(&x);
    scaler->GetOutputWidth(&width);
    scaler->GetInputWidth(&input);
    EXPECT_EQ(target, 640);
    // The new frame size did not undo the rectangle after it.
    EXPECT_EQ(x, 16);
    // Setting the frame size makes the whole frame the output rectangle. Had the page written it
    // last, x would be 0 and the width 640 instead of the 16 and 320 shown in its controls.
    EXPECT_EQ(width, 320);
    EXPECT_EQ(input, 64);

    // A filter without the page's settings is refused.
    IPropertyPage* page = nullptr;
    ASSERT_EQ(
        CoCreateInstance(CLSID_VideoSpecifyPropertyPage, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page)),
        S_OK);
    // Any interface of the filter will do here, because the page asks the object for the settings
    // it needs. The colour converter does not offer them, so SetObjects fails.
    IUnknown* converter = Create<IVideoSizeSettings>(CLSID_ColorConverterFilter);
    EXPECT_EQ(page->SetObjects(1, &converter), E_NOINTERFACE);
    converter->Release();
    page->Release();
    scaler->Release();
}
