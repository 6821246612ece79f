#include "uikit/BitmapCheckBox.h"
#include "uikit/ColorStatic.h"
#include "uikit/DrawComboBox.h"
#include "uikit/EntryCombo.h"
#include "uikit/EntryField.h"
#include "uikit/FontCombo.h"
#include "uikit/FontEntry.h"
#include "uikit/FontSizeCombo.h"

#include "uikit/tests/WindowTest.h"

#include "corekit/Listener.h"
#include "ui/afx/DataExchange.h"
#include "ui/afx/DC.h"
#include "ui/afx/Dialog.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace windowtest;

namespace
{
enum
{
    kHost = 7301,
    kField = 100,
    kCombo = 101,
    kCheckBox = 102,
    kColor = 103,
    kOther = 104,
    kCreated = 105,
    kBlinkMessage = WM_APP + 7,
};

const SDialogControl kHostControls[] = {
    {"EDIT", kField, "24.5", 4, 4, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"COMBOBOX", kCombo, "", 4, 20, 60, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", kCheckBox, "", 70, 4, 10, 10, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", kColor, "Blinking", 70, 20, 60, 10, SS_LEFT | WS_VISIBLE, 0},
    {"EDIT", kOther, "", 4, 40, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};
const SDialogTemplate kHostTemplate = {kHost,
                                       nullptr,
                                       DS_SETFONT | WS_POPUP | WS_CAPTION,
                                       0,
                                       0,
                                       0,
                                       200,
                                       120,
                                       nullptr,
                                       nullptr,
                                       "Controls",
                                       8,
                                       "MS Sans Serif",
                                       kHostControls,
                                       sizeof(kHostControls) / sizeof(kHostControls[0])};
const SResourceTable kTable = {
    "uikitcontroltests", &kHostTemplate, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class CProbeCheckBox : public CBitmapCheckBox
{
public:
    CBitmap& Checked() { return mCheckedBitmap; }
};

// Holds the controls as a panel does: Enter and Escape close nothing.
class CHost : public CDialog
{
public:
    CHost() : CDialog(kHost) {}
    CEntryField mField;
    CEntryCombo mCombo;
    CProbeCheckBox mCheckBox;
    CColorStatic mColor;
    std::vector<WPARAM> mBlinks;

    void OnOK() override {}
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kField, mField);
        DDX_Control(dx, kCombo, mCombo);
        DDX_Control(dx, kCheckBox, mCheckBox);
        DDX_Control(dx, kColor, mColor);
    }
    afx_msg LRESULT OnBlink(WPARAM wParam, LPARAM)
    {
        mBlinks.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHost, CDialog)
ON_MESSAGE(kBlinkMessage, OnBlink)
END_MESSAGE_MAP()

class CCommitCounter : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageEntryCommitted)
        {
            senders.push_back(a);
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
    std::vector<const void*> senders;
};

class ControlsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterResourceModule(&kTable, FALSE); }
    void SetUp() override
    {
        ASSERT_TRUE(mHost.Create(kHost));
        mHost.ShowWindow(SW_SHOW);
        TestProcessEvents();
    }
    void TearDown() override { mHost.DestroyWindow(); }

    // A 16 by 16 bitmap whose top-left 8 by 8 quarter, the size of the drawn item, has the colour and the
    // rest kOutside: a copy scaled to the item would show kOutside at the item's middle.
    static constexpr COLORREF kOutside = RGB(99, 99, 99);
    static void Solid(CBitmap& bitmap, COLORREF color)
    {
        auto pixel = [](COLORREF c)
        { return (DWORD)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
        std::vector<DWORD> bits(16 * 16, pixel(kOutside));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits[y * 16 + x] = pixel(color);
        bitmap.DeleteObject();
        bitmap.CreateBitmap(16, 16, 1, 32, bits.data());
    }

    // Asks the control's parent to draw the item into a memory DC, as the window system does, and returns
    // the colour drawn at the item's middle.
    static COLORREF DrawThroughParent(CWnd& control, UINT type, UINT itemId, UINT state, ULONG_PTR data,
                                      COLORREF* textColor = nullptr)
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap surface;
        surface.CreateBitmap(8, 8, 1, 32, nullptr);
        CBitmap* old = memory.SelectObject(&surface);
        DRAWITEMSTRUCT item = {};
        item.CtlType = type;
        item.CtlID = static_cast<UINT>(control.GetDlgCtrlID());
        item.itemID = itemId;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = control.m_hWnd;
        item.hDC = memory.m_hDC;
        item.rcItem = {0, 0, 8, 8};
        item.itemData = data;
        ::SendMessage(::GetParent(control.m_hWnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        COLORREF pixel = memory.GetPixel(4, 4);
        if (textColor)
            *textColor = memory.GetTextColor();
        memory.SelectObject(old);
        return pixel;
    }

    CHost mHost;
};
} // namespace

TEST_F(ControlsTest, EntryFieldCommitsOnEnterAndWhenLeft)
{
    CCommitCounter counter;
    mHost.mField.AddListener(&counter);
    HWND field = mHost.mField.m_hWnd;
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 2, 2);
    TestPressKey(field, VK_RETURN);
    ASSERT_EQ(counter.senders.size(), 1u);
    EXPECT_EQ(counter.senders[0], static_cast<CEdit*>(&mHost.mField));
    EXPECT_TRUE(IsWindowVisible(mHost.m_hWnd)); // Enter closed nothing
    int start = -1, end = -1;
    mHost.mField.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(GetFocus(), field);

    TestPressKey(field, VK_TAB);
    EXPECT_NE(GetFocus(), field);
    EXPECT_EQ(counter.senders.size(), 2u);
}

TEST_F(ControlsTest, EntryFieldMadeWithABorderGetsTheSunkenEdge)
{
    CEntryField field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 80, 20), &mHost, kCreated));
    EXPECT_FALSE(field.GetStyle() & WS_BORDER);
    EXPECT_TRUE(field.GetExStyle() & WS_EX_CLIENTEDGE);
}

TEST_F(ControlsTest, EntryComboCommitsAsItsBroadcasterPart)
{
    CCommitCounter counter;
    mHost.mCombo.AddListener(&counter);
    HWND combo = mHost.mCombo.m_hWnd;
    SetFocus(combo);
    TestTypeText(combo, "29.97");
    TestPressKey(combo, VK_RETURN);
    EXPECT_EQ(GetFocus(), combo);
    SetFocus(mHost.GetDlgItem(kOther)->m_hWnd);
    TestProcessEvents();
    ASSERT_EQ(counter.senders.size(), 2u);
    const void* broadcaster = static_cast<CBroadcaster*>(&mHost.mCombo);
    EXPECT_NE(broadcaster, static_cast<const void*>(&mHost.mCombo));
    EXPECT_EQ(counter.senders[0], broadcaster);
    EXPECT_EQ(counter.senders[1], broadcaster);
}

// Each bitmap is copied unscaled from its corner into the item: every case reads the quarter's colour.
TEST_F(ControlsTest, BitmapCheckBoxChoosesItsBitmapByStateInItsOrder)
{
    const COLORREF normal = RGB(10, 20, 30), pressed = RGB(200, 0, 0), focused = RGB(0, 200, 0),
                   disabled = RGB(0, 0, 200), checked = RGB(250, 250, 0), nothing = RGB(0, 0, 0);
    CProbeCheckBox& box = mHost.mCheckBox;
    struct Case
    {
        bool withNormal;
        bool withChecked;
        int check;
        UINT state;
        COLORREF shown;
    } cases[] = {
        {true, true, 0, 0, normal},
        {true, true, 1, 0, checked},
        {true, false, 1, 0, normal},
        {true, true, 1, ODS_SELECTED, pressed}, // a checked box being pressed shows the pressed bitmap
        {true, true, 0, ODS_FOCUS, normal},     // focus and disabled count only when nothing else was found
        {true, true, 0, ODS_DISABLED, normal},
        {false, true, 0, ODS_FOCUS, focused},
        {false, true, 0, ODS_DISABLED, disabled},
        {false, true, 1, ODS_FOCUS, checked},
        {false, false, 0, 0, nothing},
    };
    Solid(box.m_bitmapSel, pressed);
    Solid(box.m_bitmapFocus, focused);
    Solid(box.m_bitmapDisabled, disabled);
    for (const Case& c : cases)
    {
        if (c.withNormal)
            Solid(box.m_bitmap, normal);
        else
            box.m_bitmap.DeleteObject();
        if (c.withChecked)
            Solid(box.Checked(), checked);
        else
            box.Checked().DeleteObject();
        box.SetCheck(c.check);
        EXPECT_EQ(box.GetCheck(), c.check);
        EXPECT_EQ(DrawThroughParent(box, ODT_BUTTON, 0, c.state, 0), c.shown) << c.check << " " << c.state;
    }
    // The checked picture comes through the resource chain.
    EXPECT_TRUE(box.LoadCheckedBitmap(1037u));
    EXPECT_FALSE(box.LoadCheckedBitmap("no such bitmap"));
}

TEST_F(ControlsTest, ColorStaticColoursFollowTheBlinkPhases)
{
    CColorStatic& color = mHost.mColor;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    // What the control answers when the window system asks its parent for its colours.
    auto colours = [&](COLORREF& text, COLORREF& background)
    {
        HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessage(mHost.m_hWnd, WM_CTLCOLORSTATIC,
                                                            reinterpret_cast<WPARAM>(memory.m_hDC),
                                                            reinterpret_cast<LPARAM>(color.m_hWnd)));
        LOGBRUSH log = {};
        GetObject(brush, sizeof(log), &log);
        text = memory.GetTextColor();
        background = log.lbColor;
    };
    COLORREF text = 0, background = 0;
    colours(text, background);
    EXPECT_EQ(text, GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(background, GetSysColor(COLOR_BTNFACE));

    color.SetTextColor(RGB(255, 0, 0));
    color.SetBkColor(RGB(0, 0, 255));
    colours(text, background);
    EXPECT_EQ(text, RGB(255, 0, 0));
    EXPECT_EQ(background, RGB(0, 0, 255));
    color.SetTextColor(0xFFFFFFFF);
    EXPECT_EQ(color.GetTextColor(), GetSysColor(COLOR_BTNTEXT));

    color.SetBlinkTextColors(RGB(1, 1, 1), RGB(250, 250, 250));
    color.SetBlinkBkColors(RGB(2, 2, 2), RGB(0, 255, 0));
    color.EnableNotify(&mHost, kBlinkMessage);
    color.StartTextBlink(1, 1);
    color.StartBkBlink(1, 1);
    // The ticks of the shared timer, one at a time.
    struct Step
    {
        COLORREF text;
        COLORREF background;
    } steps[] = {{RGB(250, 250, 250), RGB(0, 255, 0)},
                 {RGB(1, 1, 1), RGB(2, 2, 2)},
                 {RGB(250, 250, 250), RGB(0, 255, 0)}};
    colours(text, background);
    EXPECT_EQ(text, RGB(1, 1, 1));
    for (const Step& step : steps)
    {
        SendMessage(color.m_hWnd, WM_TIMER, 1, 0);
        colours(text, background);
        EXPECT_EQ(text, step.text);
        EXPECT_EQ(background, step.background);
    }
    TestProcessEvents();
    // Posted on each change to the lit phase, with the control's id.
    EXPECT_EQ(mHost.mBlinks, std::vector<WPARAM>(2, kColor));
    Grab(mHost.m_hWnd, "controls");

    // Stopped: the plain colours again, and the ticks post nothing.
    color.StartTextBlink(0, 0);
    color.StartBkBlink(0, 0);
    SendMessage(color.m_hWnd, WM_TIMER, 1, 0);
    colours(text, background);
    EXPECT_EQ(text, GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(background, RGB(0, 0, 255));
    TestProcessEvents();
    EXPECT_EQ(mHost.mBlinks.size(), 2u);
}

TEST_F(ControlsTest, StoppingOneKindOfBlinkingLeavesTheOtherBlinking)
{
    CColorStatic& color = mHost.mColor;
    color.EnableNotify(&mHost, kBlinkMessage);
    color.StartTextBlink(1, 20);
    color.StartBkBlink(1, 20);
    color.StartBkBlink(0, 0);
    TestProcessEvents(300);
    // The text still blinks on the shared timer: lit phases keep coming.
    EXPECT_GE(mHost.mBlinks.size(), 2u);
    color.StartTextBlink(0, 0);
    mHost.mBlinks.clear();
    TestProcessEvents(150);
    EXPECT_TRUE(mHost.mBlinks.empty());
}

TEST_F(ControlsTest, DrawComboBoxPaintsTheSelectedItemDarkBlue)
{
    CDrawComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 60, 120, 200), &mHost, kCreated));
    EXPECT_TRUE(combo.GetStyle() & CBS_OWNERDRAWFIXED);
    COLORREF text = 0;
    EXPECT_EQ(DrawThroughParent(combo, ODT_COMBOBOX, 0, ODS_SELECTED, 0, &text), RGB(0, 0, 0x80));
    EXPECT_EQ(text, RGB(255, 255, 255));
    EXPECT_EQ(DrawThroughParent(combo, ODT_COMBOBOX, 0, 0, 0, &text), RGB(255, 255, 255));
    EXPECT_EQ(text, RGB(0, 0, 0));
}

TEST_F(ControlsTest, FontComboListsTheFontsSortedAndFindsThemByExactFace)
{
    CFontCombo combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 60, 160, 200), &mHost, kCreated));
    const int count = combo.GetCount();
    ASSERT_GT(count, 0);
    CString previous;
    for (int i = 0; i < count; ++i)
    {
        LOGFONT* font = combo.GetFontInfo(i);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->lfHeight, 90);
        EXPECT_EQ(font->lfWeight, FW_NORMAL);
        CString name = static_cast<CFontEntry*>(combo.GetItemDataPtr(i))->GetFontName();
        EXPECT_EQ(name.Find(CString(font->lfFaceName) + " ("), 0);
        EXPECT_LE(std::strcmp(previous, name), 0) << previous << " / " << name;
        previous = name;
    }
    // The test fonts are a listed package.
    int dejaVu = combo.SelectFont("DejaVu Sans", ANSI_CHARSET);
    ASSERT_GE(dejaVu, 0);
    EXPECT_EQ(combo.GetCurSel(), dejaVu);
    EXPECT_STREQ(combo.GetSelectedFontInfo()->lfFaceName, "DejaVu Sans");
    EXPECT_EQ(combo.GetFontInfo("DejaVu Sans", ANSI_CHARSET), combo.GetFontInfo(dejaVu));
    // A face must match as a whole and in case.
    EXPECT_EQ(combo.SelectFont("DejaVu", ANSI_CHARSET), -1);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetFontIndex("dejavu sans", ANSI_CHARSET), -1);
    EXPECT_EQ(combo.GetFontInfo(-1), nullptr);
    EXPECT_EQ(combo.GetSelectedFontInfo(), nullptr);

    // Items that go free their entries (the sanitizer reports any left behind).
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetCount(), count - 1);
    Grab(combo.m_hWnd, "font-combo");
}

TEST_F(ControlsTest, FontSizeComboSelectsOnlyTheSizeThatReadsExactly)
{
    CFontSizeCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 60, 60, 200), &mHost, kCreated));
    ASSERT_EQ(combo.GetCount(), 17);
    CString first, last;
    combo.GetLBText(0, first);
    combo.GetLBText(16, last);
    EXPECT_EQ(first, "8");
    EXPECT_EQ(last, "72");
    EXPECT_EQ(combo.GetCurSel(), 4); // the default 12
    EXPECT_EQ(combo.GetSize(), 12);
    struct Case
    {
        int size;
        int selected;
        const char* text;
    } cases[] = {{15, -1, "15"}, {1, -1, "1"}, {2, -1, "2"}, {72, 16, "72"}, {8, 0, "8"}};
    for (const Case& c : cases)
    {
        combo.SetSize(c.size);
        EXPECT_EQ(combo.GetCurSel(), c.selected) << c.size;
        EXPECT_EQ(Text(combo.m_hWnd), c.text);
        EXPECT_EQ(combo.GetSize(), c.size);
    }
}
