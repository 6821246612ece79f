#include "uikit/Prompter.h"
#include "uikit/IpPrompter.h"
#include "uikit/IpUtils.h"
#include "uikit/RepeatPrompter.h"
#include "uikit/Resource.h"
#include "uikit/Selector.h"

#include "uikit/tests/WindowTest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace windowtest;

namespace
{
class PrompterTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearPromptResponder(); }
    void TearDown() override { ClearPromptResponder(); }

    static int Dialogs() { return static_cast<int>(GetPromptLog().size()); }
    static int Selection(HWND dialog)
    {
        return (int)SendDlgItemMessage(dialog, IDC_SELECTION_LIST, LB_GETCURSEL, 0, 0);
    }
};
} // namespace

TEST_F(PrompterTest, TextPrompterEditsTheResponseOnlyOnOk)
{
    struct Case
    {
        int button;
        bool result;
        const char* response;
    } cases[] = {{IDOK, true, "clip two"}, {IDCANCEL, false, "clip"}};
    for (const Case& c : cases)
    {
        CString response = "clip";
        auto shown = OnDialog(IDD_PROMPTER,
                              [&](HWND dialog)
                              {
                                  EXPECT_EQ(ItemText(dialog, IDC_PROMPT_TEXT), "Name of the clip:");
                                  HWND edit = GetDlgItem(dialog, IDC_RESPONSE_EDIT);
                                  EXPECT_EQ(Text(edit), "clip");
                                  EXPECT_EQ(GetFocus(), edit);
                                  SendMessage(edit, EM_SETSEL, 4, 4);
                                  TestTypeText(edit, " two");
                                  if (c.button == IDOK)
                                      Grab(dialog, "prompter");
                                  Click(dialog, c.button);
                                  return 0;
                              });
        EXPECT_EQ(CPrompter::Prompt("Name of the clip:", response), c.result);
        EXPECT_TRUE(*shown);
        EXPECT_EQ(response, c.response);
    }
}

TEST_F(PrompterTest, SelectorPresetsOnlyTheLineEqualToItsAnswer)
{
    struct Case
    {
        std::vector<std::pair<const char*, bool>> lines;
        int selected;
        const char* response;
    } cases[] = {
        // A preset that only begins an earlier line does not select that line.
        {{{"Windows Media", false}, {"Windows", true}}, 1, "Windows"},
        {{{"AVI", true}, {"Windows Media", false}}, 0, "AVI"},
        {{{"AVI", false}, {"Windows Media", false}}, -1, ""},
        {{{"AVI", true}, {"Windows Media", true}}, 1, "Windows Media"}, // the last preset wins
    };
    for (const Case& c : cases)
    {
        CSelector selector;
        selector.SetTitle("Export");
        selector.SetPromptText("Which format do you want to export to?");
        for (const auto& line : c.lines)
            selector.AddSelection(line.first, line.second);
        int selected = -2;
        OnDialog(IDD_SELECTOR,
                 [&](HWND dialog)
                 {
                     selected = Selection(dialog);
                     EXPECT_EQ(Text(dialog), "Export");
                     EXPECT_EQ(ItemText(dialog, IDC_PROMPT_TEXT), "Which format do you want to export to?");
                     EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SELECTION_LIST, LB_GETCOUNT, 0, 0),
                               (LRESULT)c.lines.size());
                     return IDCANCEL;
                 });
        EXPECT_FALSE(selector.Prompt());
        EXPECT_EQ(selected, c.selected) << c.response;
        // Nothing was chosen: the preset answer stands.
        EXPECT_EQ(selector.GetResponseText(), c.response);
    }

    // The answer of an earlier run presets the next: a line it only begins is not selected.
    CSelector selector;
    selector.AddSelection("AVI", true);
    OnDialog(IDD_SELECTOR, [](HWND) { return IDOK; });
    selector.Prompt();
    selector.AddSelection("AVI 2.0", false);
    int selected = -2;
    OnDialog(IDD_SELECTOR,
             [&](HWND dialog)
             {
                 selected = Selection(dialog);
                 return IDCANCEL;
             });
    selector.Prompt();
    EXPECT_EQ(selected, -1);
}

TEST_F(PrompterTest, SelectorStaysOpenUntilALineIsChosen)
{
    CSelector selector;
    selector.SetPromptText("Which format do you want to export to?");
    selector.AddSelection("AVI", false);
    selector.AddSelection("Windows Media", false);
    OnDialog(IDD_SELECTOR,
             [&](HWND dialog)
             {
                 EXPECT_EQ(Text(dialog), "Select");
                 Click(dialog, IDOK);
                 EXPECT_TRUE(IsWindowVisible(dialog)); // nothing selected: still open
                 EXPECT_TRUE(TestSelectItem(GetDlgItem(dialog, IDC_SELECTION_LIST), 1));
                 Grab(dialog, "selector");
                 Click(dialog, IDOK);
                 return 0;
             });
    ASSERT_TRUE(selector.Prompt());
    EXPECT_EQ(selector.GetResponseText(), "Windows Media");

    // The lines were used up by the first run; a double-click chooses at once.
    selector.AddSelection("DV", false);
    OnDialog(IDD_SELECTOR,
             [&](HWND dialog)
             {
                 HWND list = GetDlgItem(dialog, IDC_SELECTION_LIST);
                 EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
                 CRect item;
                 SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
                 TestClickAt(list, item.left + 4, (item.top + item.bottom) / 2);
                 TestClickAt(list, item.left + 4, (item.top + item.bottom) / 2, true);
                 return IDCANCEL;
             });
    EXPECT_TRUE(selector.Prompt());
    EXPECT_EQ(selector.GetResponseText(), "DV");
}

TEST_F(PrompterTest, RepeatPrompterAnswersTheSeriesOnceApplyToAllIsChecked)
{
    CRepeatPrompter prompter;
    auto answer = [&](int button, bool applyToAll)
    {
        return OnDialog(IDD_REPEAT_PROMPTER,
                        [=](HWND dialog)
                        {
                            EXPECT_EQ(ItemText(dialog, IDC_APPLY_TO_ALL), "Apply to All");
                            EXPECT_EQ(GetDlgItem(dialog, IDCANCEL), nullptr);
                            if (applyToAll)
                                Click(dialog, IDC_APPLY_TO_ALL);
                            if (button == IDYES)
                                Grab(dialog, "repeat-prompter");
                            if (button == IDCANCEL)
                                TestPressKey(GetDlgItem(dialog, IDYES), VK_ESCAPE);
                            else
                                Click(dialog, button);
                            return 0;
                        });
    };
    // Escape answers No and does not take the check box.
    answer(IDCANCEL, true);
    EXPECT_FALSE(prompter.Prompt("a.avi already exists. Do you want to overwrite?"));
    answer(IDYES, true);
    EXPECT_TRUE(prompter.Prompt("b.avi already exists. Do you want to overwrite?"));
    EXPECT_EQ(Dialogs(), 2);
    ClearPromptResponder();
    EXPECT_TRUE(prompter.Prompt("c.avi already exists. Do you want to overwrite?"));
    EXPECT_TRUE(prompter.Prompt("d.avi already exists. Do you want to overwrite?"));
    EXPECT_EQ(Dialogs(), 0); // answered without showing

    // A new series asks again; No with the box checked answers No from then on.
    prompter.Reset();
    answer(IDNO, true);
    EXPECT_FALSE(prompter.Prompt("e.avi already exists. Do you want to overwrite?"));
    ClearPromptResponder();
    EXPECT_FALSE(prompter.Prompt("f.avi already exists. Do you want to overwrite?"));
    EXPECT_EQ(Dialogs(), 0);
}

TEST(IpUtils, ParsesDottedTextFieldByFieldAndFormatsItBack)
{
    struct Case
    {
        const char* text;
        ULONG address;
        const char* formatted;
    } cases[] = {
        {"192.168.0.1", 0xC0A80001u, "192.168.0.1"},
        {"300.1.1.1", 0x2C010101u, "44.1.1.1"}, // each field wraps at 256
        {"10.1", 0x0A010000u, "10.1.0.0"},
        {"1.2.3.4.5", 0x01020304u, "1.2.3.4"},
        {"a.7b.-1.", 0x00070000u | 0xFF00u, "0.7.255.0"},
        {"", 0, "0.0.0.0"},
        {"99999999999999999999.2", 0xFF020000u | 0, "255.2.0.0"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UIpUtils::ParseIpAddress(c.text), c.address) << c.text;
        EXPECT_EQ(UIpUtils::FormatIpAddress(c.address), c.formatted) << c.text;
    }
    EXPECT_EQ(UIpUtils::ParseIpAddress(nullptr), 0u);
}

TEST_F(PrompterTest, IpPrompterShowsTheAddressAndReturnsTheEditedOne)
{
    CString address = "192.168.0.1";
    OnDialog(IDD_IP_PROMPTER,
             [&](HWND dialog)
             {
                 EXPECT_EQ(ItemText(dialog, IDC_PROMPT_TEXT), "Address of the server:");
                 DWORD shown = 0;
                 SendDlgItemMessage(dialog, IDC_IP_ADDRESS, IPM_GETADDRESS, 0,
                                    reinterpret_cast<LPARAM>(&shown));
                 EXPECT_EQ(shown, 0xC0A80001u);
                 SendDlgItemMessage(dialog, IDC_IP_ADDRESS, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 0, 0, 7));
                 Grab(dialog, "ip-prompter");
                 Click(dialog, IDOK);
                 return 0;
             });
    EXPECT_TRUE(CIpPrompter::Prompt("Address of the server:", address));
    EXPECT_EQ(address, "10.0.0.7");

    OnDialog(IDD_IP_PROMPTER, [](HWND) { return IDCANCEL; });
    EXPECT_FALSE(CIpPrompter::Prompt("Address of the server:", address));
    EXPECT_EQ(address, "10.0.0.7");
}
