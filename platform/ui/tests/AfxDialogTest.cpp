#include "ui/afx/afxwin.h"
#include "ui/TestHook.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include <string>
#include <vector>

namespace
{
enum
{
    kOuterDialog = 7101,
    kInnerDialog = 7102,
    kEdit = 1001,
    kNumber = 1002,
    kCheck = 1003,
    kCombo = 1004,
    kCount = 1005,
    kNested = 1006,
    kList = 1007,
};

const SDialogControl kOuterControls[] = {
    {"BUTTON", IDOK, "OK", 150, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDCANCEL, "Cancel", 150, 28, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"EDIT", kEdit, "", 10, 10, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"EDIT", kNumber, "", 10, 26, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", kCheck, "Check", 10, 42, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
    {"COMBOBOX", kCombo, "", 10, 56, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", kCount, "Count", 150, 46, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", kNested, "Nested", 150, 64, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", kList, "Reflecting", 10, 74, 100, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
};
const SDialogControl kInnerControls[] = {
    {"BUTTON", IDOK, "OK", 10, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDCANCEL, "Cancel", 10, 28, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
};
const SDialogTemplate kDialogs[] = {
    {kOuterDialog, nullptr, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 210,
     120, nullptr, nullptr, "Outer", 8, "MS Sans Serif", kOuterControls,
     sizeof(kOuterControls) / sizeof(kOuterControls[0])},
    {kInnerDialog, nullptr, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 80, 50,
     nullptr, nullptr, "Inner", 8, "MS Sans Serif", kInnerControls,
     sizeof(kInnerControls) / sizeof(kInnerControls[0])},
};
const SResourceTable kTable = {"afxtests", kDialogs, 2,       nullptr, 0,       nullptr, 0,
                               nullptr,    0,        nullptr, 0,       nullptr, 0};

std::vector<std::string> sEvents;

const UINT kReflectedCode = static_cast<UINT>(-1700);
const UINT kParentCode = static_cast<UINT>(-1701);

// A control that takes some of its own notifications back from its parent.
class CReflectingButton : public CButton
{
public:
    std::vector<std::string> mReflected;
    HBRUSH mBrush = nullptr;

protected:
    afx_msg void OnReflectedClick() { mReflected.push_back("clicked"); }
    afx_msg void OnReflectedNotify(NMHDR* header, LRESULT* result)
    {
        mReflected.push_back("notify " + std::to_string(header->code));
        *result = 22;
    }
    afx_msg HBRUSH CtlColor(CDC*, UINT kind)
    {
        mReflected.push_back("color " + std::to_string(kind));
        return mBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
ON_NOTIFY_REFLECT(kReflectedCode, OnReflectedNotify)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CInnerDialog : public CDialog
{
public:
    CInnerDialog(CWnd* parent) : CDialog(kInnerDialog, parent) {}
    BOOL OnInitDialog() override
    {
        sEvents.push_back("inner init");
        return CDialog::OnInitDialog();
    }
};

class COuterDialog : public CDialog
{
public:
    COuterDialog() : CDialog(kOuterDialog) {}

    CString mText;
    int mNumber = 0;
    int mCheck = 0;
    int mChoice = -1;
    int mCount = 0;
    INT_PTR mInnerResult = 0;
    CButton mCountButton;
    CComboBox mCombo;
    CReflectingButton mReflecting;
    std::vector<std::string> mNotifications;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, kCount, mCountButton);
        DDX_Control(dx, kCombo, mCombo);
        DDX_Control(dx, kList, mReflecting);
        DDX_Text(dx, kEdit, mText);
        DDX_Text(dx, kNumber, mNumber);
        DDX_Check(dx, kCheck, mCheck);
        DDX_CBIndex(dx, kCombo, mChoice);
    }
    BOOL OnInitDialog() override
    {
        // The controls are there before the exchange fills them.
        CDialog::OnInitDialog();
        mCombo.AddString("zero");
        mCombo.AddString("one");
        mCombo.AddString("two");
        mCombo.SetCurSel(mChoice);
        sEvents.push_back("outer init");
        return TRUE;
    }
    void OnOK() override
    {
        sEvents.push_back("outer ok");
        CDialog::OnOK();
    }
    afx_msg void OnCount() { ++mCount; }
    afx_msg void OnNested()
    {
        CInnerDialog inner(this);
        mInnerResult = inner.DoModal();
        sEvents.push_back("inner returned");
    }
    afx_msg void OnComboChange() { mNotifications.push_back("combo " + std::to_string(mCombo.GetCurSel())); }
    afx_msg void OnParentNotify(NMHDR* header, LRESULT* result)
    {
        mNotifications.push_back("parent notify " + std::to_string(header->code));
        *result = 11;
    }
    afx_msg void OnReflectingClicked() { mNotifications.push_back("parent clicked"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDialog, CDialog)
ON_BN_CLICKED(kCount, OnCount)
ON_BN_CLICKED(kNested, OnNested)
ON_CBN_SELCHANGE(kCombo, OnComboChange)
ON_NOTIFY(kParentCode, kList, OnParentNotify)
ON_NOTIFY(kReflectedCode, kList, OnParentNotify)
ON_BN_CLICKED(kList, OnReflectingClicked)
END_MESSAGE_MAP()

class AfxDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterResourceModule(&kTable, FALSE); }
    void SetUp() override
    {
        ClearPromptResponder();
        sEvents.clear();
    }
    void TearDown() override { ClearPromptResponder(); }

    static std::string Text(HWND dialog, int id)
    {
        char buffer[256] = {};
        GetDlgItemText(dialog, id, buffer, sizeof(buffer));
        return buffer;
    }
};
} // namespace

TEST_F(AfxDialogTest, ModalDialogExchangesDataBothWaysAndRunsItsHandlers)
{
    COuterDialog dialog;
    dialog.mText = "hello";
    dialog.mNumber = 42;
    dialog.mCheck = 1;
    dialog.mChoice = 2;
    bool seen = false;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog || request.templateId != kOuterDialog)
                return false;
            seen = true;
            HWND hwnd = request.dialog;
            // The members reached the controls.
            EXPECT_EQ(Text(hwnd, kEdit), "hello");
            EXPECT_EQ(Text(hwnd, kNumber), "42");
            EXPECT_EQ(IsDlgButtonChecked(hwnd, kCheck), 1u);
            EXPECT_EQ(SendDlgItemMessage(hwnd, kCombo, CB_GETCURSEL, 0, 0), 2);
            // The subclassed control is the member.
            EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(hwnd, kCount)), &dialog.mCountButton);

            TestClick(GetDlgItem(hwnd, kCount));
            TestClick(GetDlgItem(hwnd, kCount));
            // The check box and combo box change by their messages; the parent hears the combo box's
            // notification as Windows sends it.
            CheckDlgButton(hwnd, kCheck, BST_UNCHECKED);
            SendDlgItemMessage(hwnd, kCombo, CB_SETCURSEL, 1, 0);
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(hwnd, kCombo)));
            SetDlgItemText(hwnd, kEdit, "world");
            SetDlgItemText(hwnd, kNumber, " -17 ");
            TestClick(GetDlgItem(hwnd, IDOK));
            answer.result = IDCANCEL; // used only if the click did not end the dialog
            return true;
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(seen);
    EXPECT_EQ(dialog.mCount, 2);
    EXPECT_EQ(std::string(dialog.mText), "world");
    EXPECT_EQ(dialog.mNumber, -17);
    EXPECT_EQ(dialog.mCheck, 0);
    EXPECT_EQ(dialog.mChoice, 1);
    EXPECT_EQ(dialog.mNotifications, (std::vector<std::string>{"combo 1"}));
    EXPECT_EQ(sEvents, (std::vector<std::string>{"outer init", "outer ok"}));
    // The window is gone and the objects have let go of it.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.mCountButton.m_hWnd, nullptr);
}

TEST_F(AfxDialogTest, NumberThatDoesNotParseKeepsTheDialogOpen)
{
    COuterDialog dialog;
    std::vector<std::string> boxes;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind == EPromptKind::MessageBox)
            {
                boxes.push_back(request.text);
                answer.result = IDOK;
                return true;
            }
            if (request.kind != EPromptKind::Dialog)
                return false;
            HWND hwnd = request.dialog;
            SetDlgItemText(hwnd, kNumber, "12abc");
            TestClick(GetDlgItem(hwnd, IDOK));
            // Still open, the focus on the field in error.
            EXPECT_TRUE(IsWindow(hwnd));
            EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, kNumber));
            SetDlgItemText(hwnd, kNumber, "12");
            TestClick(GetDlgItem(hwnd, IDOK));
            answer.result = IDCANCEL;
            return true;
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(dialog.mNumber, 12);
}

TEST_F(AfxDialogTest, ModalInsideModalEndsBackInTheOuterLoop)
{
    COuterDialog dialog;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            if (request.templateId == kInnerDialog)
            {
                sEvents.push_back("inner shown");
                // The inner dialog is owned by the outer one, which is disabled meanwhile.
                EXPECT_EQ(GetWindow(request.dialog, GW_OWNER), dialog.m_hWnd);
                EXPECT_FALSE(IsWindowEnabled(dialog.m_hWnd));
                answer.result = IDCANCEL;
                return true;
            }
            TestClick(GetDlgItem(request.dialog, kNested));
            sEvents.push_back("outer continues");
            EXPECT_TRUE(IsWindowEnabled(request.dialog));
            TestClick(GetDlgItem(request.dialog, kCount));
            TestClick(GetDlgItem(request.dialog, IDOK));
            answer.result = IDCANCEL;
            return true;
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.mInnerResult, IDCANCEL);
    EXPECT_EQ(dialog.mCount, 1);
    EXPECT_EQ(sEvents, (std::vector<std::string>{"outer init", "inner init", "inner shown", "inner returned",
                                                 "outer continues", "outer ok"}));
}

TEST_F(AfxDialogTest, InnerDialogButtonsWorkWhileItsOwnerIsDisabled)
{
    COuterDialog dialog;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            if (request.templateId == kInnerDialog)
            {
                // Opened from a button of the outer dialog, as dialogs are: its own buttons still work.
                TestClick(GetDlgItem(request.dialog, IDCANCEL));
                answer.result = IDOK;
                return true;
            }
            TestClick(GetDlgItem(request.dialog, kNested));
            answer.result = IDOK;
            return true;
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.mInnerResult, IDCANCEL);
}

TEST_F(AfxDialogTest, EscapeAndEnterReachCancelAndOk)
{
    struct Case
    {
        UINT key;
        INT_PTR result;
    } cases[] = {{VK_ESCAPE, IDCANCEL}, {VK_RETURN, IDOK}};
    for (const Case& c : cases)
    {
        COuterDialog dialog;
        SetPromptResponder(
            [&](const SPromptRequest& request, SPromptAnswer& answer)
            {
                if (request.kind != EPromptKind::Dialog)
                    return false;
                SetFocus(GetDlgItem(request.dialog, kEdit));
                TestPressKey(GetDlgItem(request.dialog, kEdit), c.key);
                answer.result = -5;
                return true;
            });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(sEvents.back(), c.key == VK_RETURN ? "outer ok" : "outer init");
        sEvents.clear();
    }
}

TEST_F(AfxDialogTest, ModelessDialogIsDestroyedWithItsObject)
{
    HWND hwnd = nullptr;
    {
        COuterDialog dialog;
        dialog.mText = "modeless";
        ASSERT_TRUE(dialog.Create(kOuterDialog));
        hwnd = dialog.m_hWnd;
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(Text(hwnd, kEdit), "modeless");
        EXPECT_EQ(CWnd::FromHandle(hwnd), &dialog);
        SendMessage(GetDlgItem(hwnd, kCount), BM_CLICK, 0, 0);
        EXPECT_EQ(dialog.mCount, 1);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(AfxDialogTest, MissingTemplateFails)
{
    CDialog dialog(9999u);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create(9999u));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(AfxDialogTest, ParentReflectsNotificationsToControlsThatHandleThem)
{
    COuterDialog dialog;
    ASSERT_TRUE(dialog.Create(kOuterDialog));
    HWND button = dialog.mReflecting.m_hWnd;
    ASSERT_NE(button, nullptr);

    // A click is handled by the control; the parent's own entry does not run.
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.mReflecting.mReflected, std::vector<std::string>{"clicked"});
    EXPECT_TRUE(dialog.mNotifications.empty());

    // WM_NOTIFY: a code the control reflects stays with it; another reaches the parent's map.
    struct Case
    {
        UINT code;
        LRESULT result;
        const char* control;
        const char* parent;
    } cases[] = {{kReflectedCode, 22, "notify 4294965596", nullptr},
                 {kParentCode, 11, nullptr, "parent notify 4294965595"}};
    for (const Case& c : cases)
    {
        dialog.mReflecting.mReflected.clear();
        dialog.mNotifications.clear();
        NMHDR header = {button, static_cast<UINT_PTR>(kList), c.code};
        EXPECT_EQ(SendMessage(dialog.m_hWnd, WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&header)), c.result);
        EXPECT_EQ(dialog.mReflecting.mReflected,
                  c.control ? std::vector<std::string>{c.control} : std::vector<std::string>{});
        EXPECT_EQ(dialog.mNotifications,
                  c.parent ? std::vector<std::string>{c.parent} : std::vector<std::string>{});
    }

    // WM_CTLCOLOR*: the control's brush wins; without one the parent's default answers.
    dialog.mReflecting.mReflected.clear();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    dialog.mReflecting.mBrush = brush;
    HDC dc = GetDC(button);
    EXPECT_EQ(SendMessage(dialog.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(button)),
              reinterpret_cast<LRESULT>(brush));
    EXPECT_EQ(dialog.mReflecting.mReflected, std::vector<std::string>{"color 3"});
    dialog.mReflecting.mBrush = nullptr;
    EXPECT_NE(SendMessage(dialog.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(button)),
              reinterpret_cast<LRESULT>(brush));
    ReleaseDC(button, dc);
    DeleteObject(brush);
}

namespace
{
// Exchanges one member with the edit field, as the test sets it up.
class CExchangeDialog : public CDialog
{
public:
    CExchangeDialog() : CDialog(kOuterDialog) {}
    std::function<void(CDataExchange*)> mExchange;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        if (mExchange)
            mExchange(dx);
    }
};
} // namespace

TEST_F(AfxDialogTest, NumbersExchangeInTheCLocaleAndRefuseWhatDoesNotFit)
{
    std::vector<std::string> boxes;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::MessageBox)
                return false;
            boxes.push_back(request.text);
            answer.result = IDOK;
            return true;
        });
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(kOuterDialog));
    HWND hwnd = dialog.m_hWnd;
    // A process locale with a decimal comma must not change the text.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    double rate = 29.97;
    dialog.mExchange = [&](CDataExchange* dx) { DDX_Text(dx, kNumber, rate); };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(Text(hwnd, kNumber), "29.97");
    SetDlgItemText(hwnd, kNumber, "25");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(rate, 25.0);

    struct Case
    {
        const char* text;
        bool accepted;
    } unsignedCases[] = {
        {"4000000000", true}, {"-1", false}, {"4294967296", false}, {"", false}, {" 7 ", true}};
    for (const Case& c : unsignedCases)
    {
        UINT value = 99;
        dialog.mExchange = [&](CDataExchange* dx) { DDX_Text(dx, kNumber, value); };
        SetDlgItemText(hwnd, kNumber, c.text);
        boxes.clear();
        EXPECT_EQ(dialog.UpdateData(TRUE), c.accepted) << c.text;
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u) << c.text;
        if (!c.accepted)
        {
            EXPECT_EQ(value, 99u) << c.text;
        }
    }
    short small = 0;
    dialog.mExchange = [&](CDataExchange* dx) { DDX_Text(dx, kNumber, small); };
    SetDlgItemText(hwnd, kNumber, "40000");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    SetDlgItemText(hwnd, kNumber, "-32768");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(small, -32768);
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}
