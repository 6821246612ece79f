// The styled edit and the edit pane, driven through their real controls on Qt's offscreen platform, with
// the remembered style in a registry of the test's own; and the icon flasher of a push button.

#include "uikit/EditPane.h"
#include "uikit/IconButtonFlasher.h"
#include "uikit/Registry.h"
#include "uikit/Resource.h"
#include "uikit/StyledEdit.h"

#include "uikit/tests/MainWindowTest.h"
#include "uikit/tests/WindowTest.h"

#include "ui/afx/Frame.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace windowtest;
namespace fs = std::filesystem;

namespace
{
// The pane's controls, for the test to look at.
class CProbePane : public CEditPane
{
public:
    CFontCombo& FontCombo() { return mFontCombo; }
    CFontSizeCombo& SizeCombo() { return mSizeCombo; }
    int Checks()
    {
        // Bold, italic, underline, left, centre, right as the bits 1, 2, 4, 8, 16, 32.
        CBitmapCheckBox* all[] = {&mBold, &mItalic, &mUnderline, &mAlignLeft, &mAlignCenter, &mAlignRight};
        int bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= all[i]->GetCheck() ? 1 << i : 0;
        return bits;
    }
    std::string SelectedFace()
    {
        LOGFONT* font = mFontCombo.GetSelectedFontInfo();
        return font ? font->lfFaceName : "";
    }
};

enum
{
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kLeft = 8,
    kCenter = 16,
    kRight = 32
};

CHandle Block(const std::string& text)
{
    CHandle block;
    block.Append(reinterpret_cast<const unsigned char*>(text.data()), static_cast<ULONG>(text.size()));
    return block;
}

std::string Text(const CHandle& block)
{
    return std::string(reinterpret_cast<const char*>(block.GetBuffer()), block.GetSize());
}

// The panes stand in the main window (the flasher's timer ticks on it), with a registry of the test's own.
class EditPaneTest : public CMainWindowTest
{
protected:
    void SetUp() override
    {
        CMainWindowTest::SetUp();
        char pattern[] = "/tmp/uikit-edit-pane-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mHost = mMain;
        mHost->MoveWindow(0, 0, 500, 300);
        mHost->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        mPane.reset();
        CMainWindowTest::TearDown();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    CProbePane& NewPane()
    {
        mPane = std::make_unique<CProbePane>();
        EXPECT_TRUE(mPane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 200), mHost, 1));
        TestProcessEvents();
        return *mPane;
    }

    static ULONG Stored(const char* key) { return CRegistry("Text", key).GetValue(0xFFFF); }

    StRichEdit mRichEdit;
    std::string mHome;
    CFrameWnd* mHost = nullptr;
    std::unique_ptr<CProbePane> mPane;
};

TEST_F(EditPaneTest, ANewPaneTakesTheRememberedStyle)
{
    // Nothing remembered: 12 points and no effects ("Arial" is no face of this machine).
    CProbePane& plain = NewPane();
    EXPECT_EQ(plain.SizeCombo().GetSize(), 12);
    EXPECT_EQ(plain.GetRichEditCtrl().GetSize(), 12);
    EXPECT_EQ(plain.Checks() & (kBold | kItalic | kUnderline), 0);
    EXPECT_EQ(plain.FontCombo().GetFontIndex("Arial", 0), -1);
    mPane.reset(); // remembers its own style as it goes

    CRegistry("Text", "Font").SetTextValue("DejaVu Sans");
    CRegistry("Text", "Character Set").SetValue(0);
    CRegistry("Text", "Size").SetValue(14);
    CRegistry("Text", "Italic").SetValue(1);
    CProbePane& styled = NewPane();
    EXPECT_EQ(styled.SelectedFace(), "DejaVu Sans");
    EXPECT_EQ(styled.SizeCombo().GetSize(), 14);
    EXPECT_EQ(styled.Checks() & (kBold | kItalic | kUnderline), kItalic);
    CHandle typed = Block("typed");
    styled.GetRichEditCtrl().AppendData(typed, false);
    styled.GetRichEditCtrl().SetSel(2, 3);
    EXPECT_TRUE(styled.GetRichEditCtrl().GetItalic());
    EXPECT_EQ(styled.GetRichEditCtrl().GetSize(), 14);
}

TEST_F(EditPaneTest, ControlsStyleTheSelectionAndShowIt)
{
    CProbePane& pane = NewPane();
    CHandle text = Block("alpha beta");
    pane.SetData(text, false);
    CStyledEdit& editor = pane.GetRichEditCtrl();
    editor.SetSel(6, 10);

    // A size chosen with the keyboard: one up from 12.
    ASSERT_TRUE(TestPressKey(pane.SizeCombo().m_hWnd, VK_UP));
    EXPECT_EQ(editor.GetSize(), 11);
    ASSERT_TRUE(TestClick(::GetDlgItem(pane.m_hWnd, IDC_TEXT_BOLD)));
    EXPECT_TRUE(editor.GetBold());
    ASSERT_TRUE(TestClick(::GetDlgItem(pane.m_hWnd, IDC_ALIGN_CENTER)));
    EXPECT_TRUE(editor.GetCenterAlign());
    EXPECT_EQ(pane.Checks(), kBold | kCenter);
    ASSERT_TRUE(TestClick(::GetDlgItem(pane.m_hWnd, IDC_TEXT_BOLD)));
    EXPECT_FALSE(editor.GetBold());

    // The first word is left as it was; the controls follow the selection.
    editor.SetSel(1, 2);
    TestProcessEvents();
    EXPECT_EQ(pane.SizeCombo().GetSize(), 12);
    EXPECT_EQ(pane.Checks(), kCenter);

    // A face chosen in the combo, and a selection of two faces showing none.
    editor.SetSel(0, 5);
    // A face chosen with the keyboard, along the list to it.
    const int serif = pane.FontCombo().GetFontIndex("DejaVu Serif", 0);
    ASSERT_GE(serif, 0);
    for (int steps = 0; steps < 200 && pane.FontCombo().GetCurSel() != serif; ++steps)
        ASSERT_TRUE(
            TestPressKey(pane.FontCombo().m_hWnd, pane.FontCombo().GetCurSel() < serif ? VK_DOWN : VK_UP));
    ASSERT_EQ(pane.SelectedFace(), "DejaVu Serif");
    CString face;
    BYTE charSet = 1;
    ASSERT_TRUE(editor.GetFont(face, charSet));
    EXPECT_STREQ(face, "DejaVu Serif");
    EXPECT_EQ(charSet, 0);
    editor.SetSel(0, -1);
    EXPECT_FALSE(editor.GetFont(face, charSet));
    pane.UpdateControls();
    EXPECT_EQ(pane.FontCombo().GetCurSel(), -1);
    Grab(mHost->m_hWnd, "edit-pane");
}

TEST_F(EditPaneTest, ClosingRemembersTheStyleInUse)
{
    CProbePane& pane = NewPane();
    CHandle empty;
    pane.SetData(empty, false);
    CStyledEdit& editor = pane.GetRichEditCtrl();
    editor.SetBold(true, true);
    editor.SetSize(14, true);
    editor.SetRightAlign(true);
    CHandle words = Block("bold words");
    editor.AppendData(words, false);
    mPane.reset(); // destroys the window
    EXPECT_EQ(Stored("Bold"), 1u);
    EXPECT_EQ(Stored("Size"), 14u);
    EXPECT_EQ(Stored("Italic"), 0u);
    EXPECT_EQ(Stored("Alignment"), (ULONG)PFA_RIGHT);

    CProbePane& next = NewPane();
    EXPECT_EQ(next.Checks() & kBold, kBold);
    EXPECT_EQ(next.SizeCombo().GetSize(), 14);
}

TEST_F(EditPaneTest, ContentComesBackAsItWentOut)
{
    CProbePane& pane = NewPane();
    CStyledEdit& editor = pane.GetRichEditCtrl();
    CHandle text = Block("first line\r\nsecond line");
    pane.SetData(text, false);
    CHandle out;
    pane.GetData(out, false);
    EXPECT_EQ(Text(out), "first line\r\nsecond line");

    // Two paragraphs of their own alignment, faces in their character sets, effects and sizes.
    editor.SetSel(0, 5);
    LOGFONT serif = *pane.FontCombo().GetFontInfo("DejaVu Serif", 0);
    serif.lfCharSet = 0;
    editor.SetFont(&serif, false);
    editor.SetBold(true, false);
    editor.SetSize(18, false);
    editor.SetCenterAlign(true);
    editor.SetSel(14, 18);
    editor.SetUnderline(true, false);
    editor.SetRightAlign(true);
    CHandle rtf;
    editor.GetData(rtf, true);
    ASSERT_EQ(Text(rtf).compare(0, 5, "{\\rtf"), 0);

    CProbePane& other = NewPane();
    other.SetData(rtf, true);
    CStyledEdit& copy = other.GetRichEditCtrl();
    CHandle again;
    copy.GetData(again, true);
    EXPECT_EQ(Text(again), Text(rtf));
    copy.SetSel(1, 2);
    CString face;
    BYTE charSet = 9;
    ASSERT_TRUE(copy.GetFont(face, charSet));
    EXPECT_STREQ(face, "DejaVu Serif");
    EXPECT_EQ(charSet, 0);
    EXPECT_TRUE(copy.GetBold());
    EXPECT_EQ(copy.GetSize(), 18);
    EXPECT_TRUE(copy.GetCenterAlign());
    copy.SetSel(15, 16);
    EXPECT_TRUE(copy.GetUnderline());
    EXPECT_FALSE(copy.GetBold());
    EXPECT_TRUE(copy.GetRightAlign());

    // Appended after what is there.
    CHandle more = Block("{\\rtf1 {\\b more}}");
    copy.AppendData(more, true);
    CHandle plain;
    copy.GetData(plain, false);
    EXPECT_EQ(Text(plain), "first line\r\nsecond linemore");
}

TEST_F(EditPaneTest, WhatIsNoRtfOfTheSubsetStaysAsText)
{
    CProbePane& pane = NewPane();
    CStyledEdit& editor = pane.GetRichEditCtrl();
    struct
    {
        const char* in;
        const char* text;
    } cases[] = {
        {"not rtf at all {\\b}", "not rtf at all {\\b}"},
        {"{\\rtf1 {\\header page head}body {\\*\\generator skipped}\\par end", "page headbody \r\nend"},
        {"{\\rtf1 {\\info {\\title hidden}}\\unknownword kept {\\pict 0a0b}text}", "kept text"},
        {"{\\rtf1 caf\\'e9 \\u8364? \\tab x}", "caf\xC3\xA9 \xE2\x82\xAC \tx"},
    };
    for (const auto& c : cases)
    {
        CHandle in = Block(c.in);
        editor.SetData(in, true);
        CHandle out;
        editor.GetData(out, false);
        EXPECT_EQ(Text(out), c.text) << c.in;
    }

    // Exported as the editor holds it; a path that cannot be opened writes nothing.
    CHandle words = Block("exported words");
    editor.SetData(words, false);
    std::string path = mHome + "/export.txt";
    pane.Export(path.data(), false);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "exported words");
    std::string folder = mHome;
    pane.Export(folder.data(), true);
    EXPECT_TRUE(fs::is_directory(folder));
    pane.Export(path.data(), true);
    std::ifstream rtf(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(rtf), {}).compare(0, 5, "{\\rtf"), 0);
}

TEST_F(EditPaneTest, FlasherAlternatesTheButtonsIcons)
{
    static const SPictureResource icons[] = {{4200, nullptr, ":/uikit/about.png"}};
    static const SResourceTable table = {
        "uikitflashertest", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, icons, 1, nullptr, 0};
    HINSTANCE module = RegisterResourceModule(&table, FALSE);
    CButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_ICON, CRect(10, 10, 60, 60), mHost, 7));

    struct CProbeFlasher : CIconButtonFlasher
    {
        HICON First() { return mFirst; }
        HICON Second() { return mSecond; }
    } flasher;
    flasher.SetIcons(IDI_WINDOW_PICKER, 4200);
    ASSERT_NE(flasher.First(), nullptr);
    ASSERT_NE(flasher.Second(), nullptr);
    EXPECT_EQ(button.GetIcon(), nullptr); // no button yet: nothing shown
    flasher.SetButton(&button);
    EXPECT_EQ(button.GetIcon(), flasher.First());
    flasher.Flash();
    EXPECT_EQ(button.GetIcon(), flasher.Second());
    flasher.Flash();
    EXPECT_EQ(button.GetIcon(), flasher.First());

    // On its timer: the second icon half a second later, the first again when stopped.
    flasher.Activate(true);
    TestProcessEvents(650);
    EXPECT_EQ(button.GetIcon(), flasher.Second());
    flasher.Activate(false);
    EXPECT_EQ(button.GetIcon(), flasher.First());
    UnregisterResourceModule(module);
}

TEST_F(EditPaneTest, TheEditPaneTemplateHoldsTheControls)
{
    const SDialogTemplate* dialog = FindDialogTemplate(nullptr, MAKEINTRESOURCE(IDD_EDIT_PANE), nullptr);
    ASSERT_NE(dialog, nullptr);
    std::vector<int> ids;
    for (UINT i = 0; i < dialog->controlCount; ++i)
        ids.push_back(dialog->controls[i].id);
    EXPECT_EQ(ids, (std::vector<int>{IDOK, IDCANCEL, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011}));
}
} // namespace
