// The resize dialog run modally and driven through its real fields: the setting's size rules show at once,
// the caller's setting is untouched until it takes the working copy back.

#include "SystemPanelFixture.h"

#include "mediapanels/ResizeVideoDialog.h"
#include "mediapanels/Resource.h"

#include <gtest/gtest.h>

using namespace paneltest;

namespace
{
class ExportDialogsTest : public SystemPanelTest
{
};

TEST_F(ExportDialogsTest, TheResizeDialogShowsWhatTheSettingStored)
{
    struct SCase
    {
        int field;
        const char* typed;
        const char* shown;
    };
    const SCase cases[] = {
        {IDC_WIDTH_FIELD, "100", "100"},          {IDC_WIDTH_FIELD, "30", "32"}, // the smallest size
        {IDC_WIDTH_FIELD, "101", "104"},                                         // up to a multiple of 4
        {IDC_WIDTH_FIELD, "wide", "32"},                                         // no number reads 0
        {IDC_WIDTH_FIELD, "70000", "65532"}, // too large saturates, it does not wrap round
        {IDC_HEIGHT_FIELD, "-8", "32"},           {IDC_HEIGHT_FIELD, "477", "480"},
        {IDC_FRAME_RATE_FIELD, "25", "25.00"},    {IDC_FRAME_RATE_FIELD, "fast", "0.00"},
        {IDC_FRAME_RATE_FIELD, "29.97", "29.97"},
    };
    CVideoWriterSetting caller;
    caller.SetWidth(640);
    caller.SetHeight(480);
    CResizeVideoDialog dialog(mHost);
    dialog.SetSetting(caller);

    std::vector<std::string> initial;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            EXPECT_EQ(request.caption, "Output Video Size");
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(request.dialog, IDC_WIDTH_FIELD));
            for (int id : {IDC_WIDTH_FIELD, IDC_HEIGHT_FIELD, IDC_FRAME_RATE_FIELD})
                initial.push_back(TextOfItem(::GetDlgItem(request.dialog, id)));
            for (const SCase& c : cases)
            {
                HWND field = ::GetDlgItem(request.dialog, c.field);
                TypeAndEnter(field, c.typed);
                EXPECT_EQ(TextOfItem(field), c.shown) << c.typed;
            }
            answer.result = IDOK;
            return true;
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(initial, (std::vector<std::string>{"640", "480", "15.00"}));
    EXPECT_EQ(dialog.GetSetting().GetWidth(), 65532);
    EXPECT_EQ(dialog.GetSetting().GetHeight(), 480);
    EXPECT_EQ(dialog.GetSetting().GetFrameRate(), 29.97);
    // The caller's setting was copied, not edited.
    EXPECT_EQ(caller.GetWidth(), 640);
    EXPECT_EQ(caller.GetFrameRate(), 15.0);
}
} // namespace
