// The controllers of video settings over real controls and real model objects: the value texts and their
// lists, what the user chooses or types reaching the model through its setters, and every change of the
// model, whoever made it, reaching the controls.

#include "PanelTest.h"

#include "mediapanels/ControllerUtils.h"
#include "mediapanels/VideoConverterController.h"
#include "mediapanels/VideoInfoController.h"
#include "mediapanels/VideoOutputController.h"

#include "corekit/PersistStorage.h"
#include "mediamodel/AudioWriterSetting.h"
#include "mediamodel/MediaFile.h"
#include "mediamodel/VideoInfo.h"
#include "mediamodel/VideoOutput.h"
#include "uikit/EntryCombo.h"
#include "uikit/EntryField.h"

#include <memory>

using namespace paneltest;

namespace
{
// Three rates have names, the rest are plain two-decimal numbers. The order counts, since tests
// choose by index: entry 3 is 25 fps.
const std::vector<std::string> kFrameRateList = {
    "12.00", "15.00", "24 fps - Film", "25 fps - PAL", "29.97 fps - NTSC", "30.00", "50.00", "60.00"};
const std::vector<std::string> kAspectRatioList = {"4 x 3 - TV", "16 x 9 - Wide", "2.11", "2.35"};

// Loads the object anew from a copy of itself, as reading a settings file does (it notifies code 1).
template <typename T>
void Reload(T& object)
{
    // The storage just written has to be reset for loading before the same object reads it back.
    CPersistStorage storage;
    object.Save(storage);
    storage.ResetLoad(true);
    object.Load(storage);
}
} // namespace

// Values go to text and back through the helpers that the controllers' lists depend on. Names are
// given to the listed values only: 23.976 is close to 24 but is shown as 23.98.
TEST(ControllerTexts, FrameRatesAndAspectRatiosShowAndReadBack)
{
    struct SCase
    {
        double value;
        const char* frameRate;
        const char* aspectRatio;
    } cases[] = {
        {24.0, "24 fps - Film", "24.00"},
        {25.0, "25 fps - PAL", "25.00"},
        {29.97, "29.97 fps - NTSC", "29.97"},
        {23.976, "23.98", "23.98"},
        {4.0 / 3.0, "1.33", "4 x 3 - TV"},
        {16.0 / 9.0, "1.78", "16 x 9 - Wide"},
        {2.11, "2.11", "2.11"},
        {2.35, "2.35", "2.35"},
        {1.85, "1.85", "1.85"},
        {0.0, "0.00", "0.00"},
    };
    // The same value goes through both functions, which keeps their names apart: 24.0 is a film
    // rate but a plain 24.00 as an aspect ratio.
    for (const SCase& c : cases)
    {
        EXPECT_STREQ(UControllerUtils::GetFrameRateText(c.value), c.frameRate) << c.value;
        EXPECT_STREQ(UControllerUtils::GetAspectRatioText(c.value), c.aspectRatio) << c.value;
    }
    // A list text gives its exact value; any other text is read as a number (0 without one).
    EXPECT_EQ(UControllerUtils::GetFrameRate("29.97 fps - NTSC"), 29.97);
    // Rounding belongs to the display. Reading a typed 23.976 keeps its third decimal, although it
    // is shown as 23.98.
    EXPECT_EQ(UControllerUtils::GetFrameRate("23.976"), 23.976);
    // The list has to be searched before the text is read as a number, because a plain number read
    // of this text would stop at 16, and of the next one at 4.
    EXPECT_EQ(UControllerUtils::GetAspectRatio("16 x 9 - Wide"), 16.0 / 9.0);
    EXPECT_EQ(UControllerUtils::GetAspectRatio("4 x 3 - TV"), 4.0 / 3.0);
    EXPECT_EQ(UControllerUtils::GetAspectRatio("1.85"), 1.85);
    EXPECT_EQ(UControllerUtils::GetAspectRatio("wide"), 0.0);
    // A null text counts as a text without a number.
    EXPECT_EQ(UControllerUtils::GetFrameRate(nullptr), 0.0);
}

// Holds a controller, the output it is bound to and the controls it fills. Tests act on either
// side and look at the other.
class VideoOutputControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host = MakeHost();
        ASSERT_NE(host, nullptr);
        const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        ASSERT_TRUE(keepSize.Create("Keep size", child | BS_AUTOCHECKBOX, CRect(5, 5, 120, 25), host, 1));
        ASSERT_TRUE(widthLabel.Create("Width", child, CRect(5, 30, 60, 50), host, 2));
        ASSERT_TRUE(width.Create(child | WS_BORDER | ES_AUTOHSCROLL, CRect(65, 30, 120, 50), host, 3));
        ASSERT_TRUE(heightLabel.Create("Height", child, CRect(125, 30, 180, 50), host, 4));
        ASSERT_TRUE(height.Create(child | WS_BORDER | ES_AUTOHSCROLL, CRect(185, 30, 240, 50), host, 5));
        ASSERT_TRUE(keepRate.Create("Keep rate", child | BS_AUTOCHECKBOX, CRect(5, 55, 120, 75), host, 6));
        ASSERT_TRUE(rateLabel.Create("Rate", child, CRect(5, 80, 60, 100), host, 7));
        // A combo's height includes its drop-down list, which is why these rectangles reach far
        // below the closed control and overlap the rows beneath.
        ASSERT_TRUE(rate.Create(child | CBS_DROPDOWN | WS_VSCROLL, CRect(65, 80, 240, 250), host, 8));
        ASSERT_TRUE(aspect.Create(child | CBS_DROPDOWN | WS_VSCROLL, CRect(5, 110, 240, 250), host, 9));
        ASSERT_TRUE(scaling.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(5, 140, 240, 250), host, 10));
        ASSERT_TRUE(regulate.Create("Regulate", child | BS_AUTOCHECKBOX, CRect(5, 170, 120, 190), host, 11));
        // The output is bound last, when the controls and their labels are known, so that binding
        // can fill the lists and show the first values.
        controller.SetControls(&keepSize, &width, &height, &keepRate, &rate, &aspect, &scaling, &regulate);
        controller.SetStatics(&widthLabel, &heightLabel, &rateLabel);
        controller.SetVideoOutput(&output);
        TestProcessEvents();
    }
    void TearDown() override
    {
        // Unbinding comes before the controls are destroyed, so that no later change of the output
        // is written into a window that is gone.
        controller.SetVideoOutput(nullptr);
        for (CWnd* control :
             std::initializer_list<CWnd*>{&keepSize, &width, &height, &keepRate, &rate, &aspect, &scaling,
                                          &regulate, &widthLabel, &heightLabel, &rateLabel})
            control->DestroyWindow();
        // TearDown also runs after a failed assertion in SetUp, when the host may still be null.
        if (host)
            host->DestroyWindow();
    }

    CFrameWnd* host = nullptr;
    CButton keepSize, keepRate, regulate;
    CEntryField width, height;
    CEntryCombo rate, aspect;
    CComboBox scaling;
    CStatic widthLabel, heightLabel, rateLabel;
    // Declared before the controller, and therefore destroyed after it.
    CVideoOutput output;
    CVideoOutputController controller;
};

// Lists are filled once by the controller, and the model's values are then selected in them.
// Binding or loading again must not append a second set of entries.
TEST_F(VideoOutputControllerTest, ShowsTheOutputsValuesInFilledLists)
{
    EXPECT_EQ(EntriesOf(rate), kFrameRateList);
    EXPECT_EQ(EntriesOf(aspect), kAspectRatioList);
    EXPECT_EQ(EntriesOf(scaling), (std::vector<std::string>{"Scale to Fit", "Letter Box", "Pan and Scan"}));
    // The defaults: 320 by 240, 4/3, 29.97 frames a second, letter box, timecode regulated.
    EXPECT_EQ(TextOf(width), "320");
    EXPECT_EQ(TextOf(height), "240");
    EXPECT_EQ(SelectedOf(rate), "29.97 fps - NTSC");
    EXPECT_EQ(SelectedOf(aspect), "4 x 3 - TV");
    EXPECT_EQ(SelectedOf(scaling), "Letter Box");
    EXPECT_EQ(regulate.GetCheck(), BST_CHECKED);
    EXPECT_EQ(keepSize.GetCheck(), BST_UNCHECKED);
    bool ok = true;
    // The summary text is built from the size, with the flag left true.
    EXPECT_STREQ(controller.GetText(ok), "320 x 240");
    EXPECT_TRUE(ok);

    // Reloading the object, or binding it again, leaves each list as it was.
    Reload(output);
    controller.SetVideoOutput(&output);
    EXPECT_EQ(EntriesOf(rate).size(), kFrameRateList.size());
    EXPECT_EQ(EntriesOf(aspect).size(), kAspectRatioList.size());
    EXPECT_EQ(EntriesOf(scaling).size(), 3u);
}

TEST_F(VideoOutputControllerTest, KeepingTheSizeOrRateHidesTheirControls)
{
    // Setting the check from code sends no click notification, so the test calls the controller's
    // Enter method itself.
    keepSize.SetCheck(BST_CHECKED);
    controller.EnterKeepSize();
    EXPECT_TRUE(output.GetKeepSize());
    for (CWnd* control : std::initializer_list<CWnd*>{&width, &height, &widthLabel, &heightLabel})
        EXPECT_FALSE(IsShown(*control));
    // With the size kept from the input there is no size to report, so the summary is empty.
    bool ok = true;
    EXPECT_STREQ(controller.GetText(ok), "");

    // Whoever changes the model, the controls follow.
    output.SetKeepSize(false);
    for (CWnd* control : std::initializer_list<CWnd*>{&width, &height, &widthLabel, &heightLabel})
        EXPECT_TRUE(IsShown(*control));
    EXPECT_EQ(keepSize.GetCheck(), BST_UNCHECKED);

    // Rate and size are hidden independently of the aspect ratio, whose combo stays visible.
    output.SetKeepFrameRate(true);
    EXPECT_EQ(keepRate.GetCheck(), BST_CHECKED);
    EXPECT_FALSE(IsShown(rate));
    EXPECT_FALSE(IsShown(rateLabel));
    EXPECT_TRUE(IsShown(aspect));
}

// A committed text is parsed, stored through the model's setter and written back from the model,
// so the field shows what was kept and not what was typed.
TEST_F(VideoOutputControllerTest, TypedValuesAreStoredAndShownAsTheModelKeepsThem)
{
    TypeAndCommit(rate, "23.976");
    EXPECT_EQ(output.GetFrameRate(), 23.976);
    EXPECT_EQ(TextOf(rate), "23.98");
    // No entry stands for 23.976, so the list has no selection and the text lives in the edit part
    // alone.
    EXPECT_EQ(rate.GetCurSel(), -1);

    TypeAndCommit(aspect, "1.85");
    EXPECT_EQ(output.GetAspectRatio(), 1.85);
    EXPECT_EQ(TextOf(aspect), "1.85");

    // The validator raises a width below 32 to 32: the field shows it at once.
    TypeAndCommit(width, "10");
    EXPECT_EQ(output.GetWidth(), 32);
    EXPECT_EQ(TextOf(width), "32");
    // Typing the stored value again changes nothing and the field keeps showing it.
    TypeAndCommit(width, "032");
    // The text 032 parses to the 32 already stored. The field has to be rewritten although the
    // model's value did not change.
    EXPECT_EQ(TextOf(width), "32");
    // Beyond what a size holds: the largest, not a wrapped-round small one.
    TypeAndCommit(height, "70000");
    // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464, so the number has to be limited
    // before it is stored.
    EXPECT_EQ(output.GetHeight(), 65535);
    TypeAndCommit(height, "-5");
    // In the same way -5 must not turn into 65531; it ends at the lower limit of 32.
    EXPECT_EQ(output.GetHeight(), 32);
    EXPECT_EQ(TextOf(height), "32");
}

TEST_F(VideoOutputControllerTest, ChosenEntriesStoreTheirExactValues)
{
    // Selecting the entry and telling the controller are two steps here: the test makes the call
    // that hands the choice on.
    TestSelectItem(aspect.m_hWnd, 1);
    controller.EnterAspectRatio();
    EXPECT_EQ(output.GetAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(SelectedOf(aspect), "16 x 9 - Wide");

    TestSelectItem(rate.m_hWnd, 3);
    controller.EnterFrameRate();
    EXPECT_EQ(output.GetFrameRate(), 25.0);

    // The list position is not the stored value: Pan and Scan is entry 2 but stored as 1, and
    // Letter Box is entry 1 but stored as 2. Using the index directly would swap the two.
    struct SCase
    {
        int entry;
        LONG scaling;
    } cases[] = {{0, 0}, {2, 1}, {1, 2}};
    for (const SCase& c : cases)
    {
        TestSelectItem(scaling.m_hWnd, c.entry);
        controller.EnterScaling();
        EXPECT_EQ(output.GetScaling(), c.scaling);
        EXPECT_EQ(scaling.GetCurSel(), c.entry);
    }
    // A value outside the three leaves the selection as it is.
    output.SetScaling(7);
    // Letter Box is what the last case of the loop selected.
    EXPECT_EQ(SelectedOf(scaling), "Letter Box");

    regulate.SetCheck(BST_UNCHECKED);
    controller.EnterRegulateTimecode();
    EXPECT_FALSE(output.GetRegulateTimecode());
}

// The same arrangement for an input's facts: size and rate are shown in statics, and the aspect
// ratio is the one value that can be edited.
class VideoInfoControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host = MakeHost();
        ASSERT_NE(host, nullptr);
        const DWORD child = WS_CHILD | WS_VISIBLE;
        ASSERT_TRUE(widthStatic.Create("", child, CRect(5, 5, 60, 25), host, 1));
        ASSERT_TRUE(heightStatic.Create("", child, CRect(65, 5, 120, 25), host, 2));
        ASSERT_TRUE(rateStatic.Create("", child, CRect(125, 5, 240, 25), host, 3));
        ASSERT_TRUE(
            aspect.Create(child | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, CRect(5, 30, 240, 200), host, 4));
        // The facts are set before binding, so the first texts come from the binding itself and
        // not from a change notification.
        info.SetWidth(720);
        info.SetHeight(576);
        info.SetFrameRate(25.0);
        info.SetOriginalAspectRatio(16.0 / 9.0);
        controller.SetControls(&widthStatic, &heightStatic, &rateStatic, &aspect);
        controller.SetVideoInfo(&info);
    }
    void TearDown() override
    {
        // Unbound first, for the controls are destroyed next while the info object lives on.
        controller.SetVideoInfo(nullptr);
        for (CWnd* control : std::initializer_list<CWnd*>{&widthStatic, &heightStatic, &rateStatic, &aspect})
            control->DestroyWindow();
        if (host)
            host->DestroyWindow();
    }

    CFrameWnd* host = nullptr;
    CStatic widthStatic, heightStatic, rateStatic;
    CEntryCombo aspect;
    CVideoInfo info;
    CVideoInfoController controller;
};

TEST_F(VideoInfoControllerTest, ShowsTheInputsFactsAndCorrectsItsAspectRatio)
{
    EXPECT_EQ(TextOf(widthStatic), "720");
    EXPECT_EQ(TextOf(heightStatic), "576");
    EXPECT_EQ(TextOf(rateStatic), "25 fps - PAL");
    EXPECT_EQ(SelectedOf(aspect), "16 x 9 - Wide");

    // A correction changes the current aspect ratio and leaves the original one alone, which is
    // what lets ResetAspectRatio return to 16:9 below.
    TypeAndCommit(aspect, "1.85");
    EXPECT_EQ(info.GetAspectRatio(), 1.85);
    EXPECT_EQ(TextOf(aspect), "1.85");
    EXPECT_EQ(aspect.GetCurSel(), -1);

    // The exact fraction is expected from the list, as with the output's combo.
    TestSelectItem(aspect.m_hWnd, 0);
    controller.EnterAspectRatio();
    EXPECT_EQ(info.GetAspectRatio(), 4.0 / 3.0);

    controller.ResetAspectRatio();
    EXPECT_EQ(info.GetAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(SelectedOf(aspect), "16 x 9 - Wide");

    // The rate static follows a model change without a call to the controller.
    info.SetFrameRate(23.976);
    EXPECT_EQ(TextOf(rateStatic), "23.98");

    Reload(info);
    controller.SetVideoInfo(&info);
    // Compares the whole list, so a doubled, lost or reordered entry would show after the reload
    // and the second binding.
    EXPECT_EQ(EntriesOf(aspect), kAspectRatioList);
}

// Replacing the bound object or the combo has to end the connection to the old one, otherwise two
// sources would write to the same controls.
TEST_F(VideoInfoControllerTest, FollowsOnlyTheBoundObjectAndEntryCombo)
{
    CVideoInfo other;
    controller.SetVideoInfo(&other);
    // The old object changes after the switch. The width stays at 0, the new object's own value,
    // and does not become 100.
    info.SetWidth(100);
    EXPECT_EQ(TextOf(widthStatic), "0");
    other.SetWidth(640);
    EXPECT_EQ(TextOf(widthStatic), "640");

    // A combo given in place of the first is the one listened to.
    CEntryCombo second;
    // A local window, unlike the fixture's controls: it ends with this test, while the controller
    // lives until after TearDown.
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(5, 60, 240, 200), host, 5));
    controller.SetControls(&widthStatic, &heightStatic, &rateStatic, &second);
    controller.Refresh();
    TypeAndCommit(aspect, "2.5");
    // The first combo is still a live window and accepts the text, but its commit must no longer
    // reach the model.
    EXPECT_NE(other.GetAspectRatio(), 2.5);
    TypeAndCommit(second, "2.5");
    EXPECT_EQ(other.GetAspectRatio(), 2.5);
    // The fixture's combo and info are put back before the local combo is destroyed, so the
    // controller is not left pointing at it.
    controller.SetControls(&widthStatic, &heightStatic, &rateStatic, &aspect);
    controller.SetVideoInfo(&info);
    second.DestroyWindow();
}

// Each value exists twice, for the input and the output side, and the controls are handed over in
// such pairs.
class VideoConverterControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host = MakeHost();
        ASSERT_NE(host, nullptr);
        const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        int id = 1, y = 5;
        // Each control one line below the last; a combo's rectangle holds its drop-down list too.
        auto nextRect = [&y](int height)
        {
            // The step is taken before the rectangle is built, so the first control sits at y = 30
            // and the next at 55.
            y += 25;
            return CRect(5, y, 200, y + height);
        };
        for (CComboBox* combo : {&inSplitter, &outSplitter})
            ASSERT_TRUE(combo->Create(child | CBS_DROPDOWNLIST, nextRect(150), host, id++));
        for (CEntryField* field : {&inWidth, &inHeight, &outWidth, &outHeight})
            ASSERT_TRUE(field->Create(child | WS_BORDER, nextRect(20), host, id++));
        for (CComboBox* combo : {&inRate, &outRate, &inAspect, &outAspect})
            ASSERT_TRUE(combo->Create(child | CBS_DROPDOWN, nextRect(150), host, id++));
        controller.SetSplitterTypeControls(&inSplitter, &outSplitter);
        controller.SetSizeControls(&inWidth, &inHeight, &outWidth, &outHeight);
        controller.SetFrameRateControls(&inRate, &outRate);
        controller.SetAspectRatioControls(&inAspect, &outAspect);
        // Binding follows the four groups of controls, so the setting finds them in place.
        controller.SetSetting(&setting);
    }
    void TearDown() override
    {
        controller.SetSetting(nullptr);
        for (CWnd* control :
             std::initializer_list<CWnd*>{&inSplitter, &outSplitter, &inWidth, &inHeight, &outWidth,
                                          &outHeight, &inRate, &outRate, &inAspect, &outAspect})
            control->DestroyWindow();
        if (host)
            host->DestroyWindow();
    }

    CFrameWnd* host = nullptr;
    CComboBox inSplitter, outSplitter, inRate, outRate, inAspect, outAspect;
    CEntryField inWidth, inHeight, outWidth, outHeight;
    CVideoConverterSetting setting;
    CVideoConverterController controller;
};

// Input and output have lists of different length, so an entry index means something else on each
// side: QuickTime is entry 3 of the input but entry 2 of the output, which offers no Mpeg.
TEST_F(VideoConverterControllerTest, ContainersShowAndStoreByTheirLists)
{
    EXPECT_EQ(EntriesOf(inSplitter), (std::vector<std::string>{"Avi", "Mpeg", "Wmv", "QuickTime"}));
    EXPECT_EQ(EntriesOf(outSplitter), (std::vector<std::string>{"Avi", "Wmv", "QuickTime"}));
    ASSERT_EQ(controller.GetVideoFile(), &setting.GetInputFile());
    // The input side's values live in this file object, the output side's mostly in the setting
    // itself.
    CConversionVideoFile& input = setting.GetInputFile();

    // The input's container as the file says it, shown without regard to case; MPEG-1 and MPEG-2 both
    // show the one entry that stores them.
    struct SCase
    {
        LONG container;
        const char* input;
        const char* output;
    } cases[] = {
        {1, "Avi", "Avi"}, {2, "Mpeg", ""}, {3, "Mpeg", ""}, {4, "Wmv", "Wmv"}, {6, "QuickTime", "QuickTime"},
        {5, "", ""}};
    // The order of the cases matters. Container 5 follows 6, so an empty result shows that the
    // QuickTime selection was cleared and not merely absent; likewise 2 clears the output's Avi.
    for (const SCase& c : cases)
    {
        input.SetSplitterType(c.container);
        setting.SetSplitterType(c.container);
        controller.ReflectInputSplitterType();
        controller.ReflectOutputSplitterType();
        EXPECT_EQ(SelectedOf(inSplitter), c.input) << c.container;
        EXPECT_EQ(SelectedOf(outSplitter), c.output) << c.container;
    }

    TestSelectItem(inSplitter.m_hWnd, 1);
    controller.EnterInputSplitterType();
    // The shared Mpeg entry has to store one of its two values, and that is 2, not 3.
    EXPECT_EQ(input.GetSplitterType(), 2);
    EXPECT_EQ(SelectedOf(inSplitter), "Mpeg");
    TestSelectItem(outSplitter.m_hWnd, 2);
    controller.EnterOutputSplitterType();
    EXPECT_EQ(setting.GetSplitterType(), 6);
}

// Four different numbers are typed, so a field wired to the wrong side or the wrong dimension
// would be noticed.
TEST_F(VideoConverterControllerTest, SizesRatesAndAspectsReachTheirSides)
{
    CConversionVideoFile& input = setting.GetInputFile();
    TypeAndCommit(inWidth, "720");
    TypeAndCommit(inHeight, "480");
    TypeAndCommit(outWidth, "352");
    TypeAndCommit(outHeight, "288");
    EXPECT_EQ(input.GetWidth(), 720);
    EXPECT_EQ(input.GetHeight(), 480);
    EXPECT_EQ(setting.GetWidth(), 352);
    EXPECT_EQ(setting.GetHeight(), 288);

    // Setting the text makes no commit, so the Enter call is what has the controller read it.
    inRate.SetWindowText("29.97 fps - NTSC");
    controller.EnterInputFrameRate();
    EXPECT_EQ(input.GetFrameRate(), 29.97);
    outRate.SetWindowText("12.5");
    controller.EnterOutputFrameRate();
    EXPECT_EQ(setting.GetFrameRate(), 12.5);

    inAspect.SetWindowText("16 x 9 - Wide");
    controller.EnterInputAspectRatio();
    EXPECT_EQ(input.GetInputAspectRatio(), 16.0 / 9.0);
    outAspect.SetWindowText("2.35");
    controller.EnterOutputAspectRatio();
    // The output's aspect ratio is kept on the input file object, unlike the output's size and
    // rate, which belong to the setting.
    EXPECT_EQ(input.GetOutputAspectRatio(), 2.35);

    // The model's changes are written into the combos, not selected.
    input.SetFrameRate(25.0);
    EXPECT_EQ(TextOf(inRate), "25 fps - PAL");
    input.SetOutputAspectRatio(4.0 / 3.0);
    EXPECT_EQ(TextOf(outAspect), "4 x 3 - TV");
    setting.SetHeight(240);
    // A change on the setting reaches the output field, as changes on the file object reach the
    // combos above.
    EXPECT_EQ(TextOf(outHeight), "240");
}
