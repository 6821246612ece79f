/*
 * Checks the screen recorder's option controls against the model objects they show: key
 * combinations, the capture area, and the sound panel with the minimize check box. The panel tests
 * bind a model object, make the panel in the fixture's frame, then change one side, either the
 * model or the real child controls, and read the other. The helpers find a control by dialog and
 * id and mostly hand over to those in paneltest, which take the control's handle. In the panel
 * tests the model is declared before the panel that points to it, so that it outlives the panel.
 */
#include "mediapanels/HotKeyPanel.h"
#include "mediapanels/Resource.h"
#include "mediapanels/ScreenInputPanel.h"
#include "mediapanels/ScreenRecorderController.h"

#include "mediamodel/HotKey.h"
#include "mediamodel/ScreenInput.h"
#include "mediamodel/ScreenRecorderSetting.h"

#include "uikit/ExpandPanel.h"
#include "uikit/Resource.h"
#include "uikit/tests/WindowTest.h"

#include "mediapanels/tests/PanelTest.h"

#include "ui/afx/Frame.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace windowtest;

namespace
{
bool Shown(HWND dialog, int id)
{
    return paneltest::Shown(::GetDlgItem(dialog, id));
}

bool Enabled(HWND dialog, int id)
{
    return paneltest::Enabled(::GetDlgItem(dialog, id));
}

// Gives CB_ERR, which is -1, when nothing is selected.
int Selection(HWND dialog, int id)
{
    return static_cast<int>(::SendMessage(::GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

std::string SelectedText(HWND dialog, int id)
{
    return paneltest::SelectedText(::GetDlgItem(dialog, id));
}

void Commit(HWND dialog, int id, const char* text)
{
    paneltest::Commit(::GetDlgItem(dialog, id), text);
}

using RecorderPanelsTest = paneltest::CPanelHostTest;

TEST_F(RecorderPanelsTest, HotKeyTextNamesTheModifiersAndTheKey)
{
    struct SCase
    {
        bool ctl, alt, shift;
        unsigned char key;
        const char* text;
    };
    // Modifiers come in the fixed order Ctl, Alt, Shift, each followed by a hyphen, then the key's
    // name. Code 123 is named F12; 255 has no name, so the text ends at the last hyphen, and 39
    // without modifiers is the bare name.
    const SCase cases[] = {
        {true, false, true, 123, "Ctl-Shift-F12"},   {true, false, true, 255, "Ctl-Shift-"},
        {true, true, true, 8, "Ctl-Alt-Shift-BkSp"}, {false, true, false, 'A', "Alt-A"},
        {false, false, false, 39, "Right Arrow"},    {false, false, false, 38, "Up Arrow"},
    };
    for (const SCase& c : cases)
    {
        CHotKey key;
        // All three flags are written because a new CHotKey starts as Ctl-Alt-Esc, not empty.
        key.SetCtl(c.ctl);
        key.SetAlt(c.alt);
        key.SetShift(c.shift);
        key.SetKeyCode(c.key);
        CHotKeyController controller;
        controller.SetHotKey(&key);
        bool complete = true;
        EXPECT_STREQ(controller.GetText(complete), c.text);
        EXPECT_TRUE(complete);
    }
    CHotKeyController unbound;
    bool complete = true;
    EXPECT_STREQ(unbound.GetText(complete), "");
}

TEST_F(RecorderPanelsTest, HotKeyPanelFollowsTheModelAndWritesThroughIt)
{
    CHotKey key; // Ctrl+Alt+Esc
    CHotKeyPanel panel;
    panel.SetHotKey(&key);
    panel.SetLabel("Start");
    Make(panel);
    HWND dialog = panel.m_hWnd;

    HWND combo = ::GetDlgItem(dialog, IDC_HOT_KEY_CODE);
    ASSERT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), CHotKeyController::kKeyCodeCount);
    EXPECT_EQ(SelectedText(dialog, IDC_HOT_KEY_CODE), "Esc");
    EXPECT_EQ(::SendMessage(::GetDlgItem(dialog, IDC_HOT_KEY_CTL), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessage(::GetDlgItem(dialog, IDC_HOT_KEY_SHIFT), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    bool complete = true;
    EXPECT_STREQ(panel.GetDetailedText(complete), "Start Ctl-Alt-Esc");

    // A change in the model selects the new name, and the selection writes nothing back.
    key.SetKeyCode(123);
    EXPECT_EQ(SelectedText(dialog, IDC_HOT_KEY_CODE), "F12");
    EXPECT_EQ(key.GetKeyCode(), 123);
    // A key the table does not name leaves nothing selected.
    key.SetKeyCode(255);
    EXPECT_EQ(Selection(dialog, IDC_HOT_KEY_CODE), -1);

    // The user's choices go into the model.
    ASSERT_TRUE(TestSelectItem(combo, 11)); // "Right Arrow"
    // The list index is not the key code: entry 11 stands for code 39, and the controller
    // translates between them in both directions.
    EXPECT_EQ(key.GetKeyCode(), 39);
    // Shift was off and Ctl on in the new key, so one click on each flips both; Alt is untouched
    // and stays in the text.
    Click(dialog, IDC_HOT_KEY_SHIFT);
    Click(dialog, IDC_HOT_KEY_CTL);
    EXPECT_TRUE(key.GetShift());
    EXPECT_FALSE(key.GetCtl());
    EXPECT_STREQ(panel.GetDetailedText(complete), "Start Alt-Shift-Right Arrow");

    panel.Disable();
    EXPECT_FALSE(Enabled(dialog, IDC_HOT_KEY_ALT));
    EXPECT_FALSE(Enabled(dialog, IDC_HOT_KEY_CODE));
    panel.Enable();
    EXPECT_TRUE(Enabled(dialog, IDC_HOT_KEY_ALT));
    EXPECT_TRUE(Enabled(dialog, IDC_HOT_KEY_CODE));
    Grab(mHost->m_hWnd, "hot-key-panel");
}

TEST_F(RecorderPanelsTest, CaptureModeChoosesTheControlsShown)
{
    CScreenInput input;
    CScreenInputPanel panel;
    Make(panel);
    // Bound after the window is made, while the other screen input tests bind first; the panel has
    // to show the model in either order.
    panel.SetScreenInput(&input);
    HWND dialog = panel.m_hWnd;
    HWND combo = ::GetDlgItem(dialog, IDC_CAPTURE_COMBO);
    ASSERT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 4);

    const int coordinates[] = {IDC_CAPTURE_X,       IDC_CAPTURE_Y,       IDC_WIDTH_FIELD, IDC_HEIGHT_FIELD,
                               IDC_CAPTURE_X_LABEL, IDC_CAPTURE_Y_LABEL, IDC_WIDTH_LABEL, IDC_HEIGHT_LABEL};
    struct SCase
    {
        int index;
        LONG mode;
        const char* text;
        bool coordinates, windowName, pick, picker;
    };
    // The combo's index and the stored mode differ: entry 1 stores 100, entry 2 stores 101. Screen
    // comes last, so its row starts with the cursor area's fields shown and has to hide them.
    const SCase cases[] = {
        {1, 100, "Region", true, false, true, false},
        {2, 101, "Window", false, true, false, true},
        {3, 102, "Cursor Area", true, false, false, false},
        {0, 0, "Screen", false, false, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(TestSelectItem(combo, c.index));
        EXPECT_EQ(input.GetCapture(), c.mode);
        EXPECT_EQ(SelectedText(dialog, IDC_CAPTURE_COMBO), c.text);
        for (int id : coordinates)
            EXPECT_EQ(Shown(dialog, id), c.coordinates) << id;
        EXPECT_EQ(Shown(dialog, IDC_CAPTURE_WINDOW_NAME), c.windowName);
        EXPECT_EQ(Shown(dialog, IDC_CAPTURE_PICK), c.pick);
        EXPECT_EQ(Shown(dialog, IDC_CAPTURE_PICKER), c.picker);
    }
    // The picker stands where the pick button stands.
    EXPECT_EQ(ItemRect(dialog, IDC_CAPTURE_PICKER), ItemRect(dialog, IDC_CAPTURE_PICK));

    // Cursor area: the position follows the cursor, so it cannot be typed; the size can.
    input.SetCapture(102);
    // N/A is only shown, not stored: after the switch back to Region below, the field reads 0
    // again.
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_X), "N/A");
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_Y), "N/A");
    EXPECT_FALSE(Enabled(dialog, IDC_CAPTURE_X));
    EXPECT_FALSE(Enabled(dialog, IDC_CAPTURE_Y));
    EXPECT_TRUE(Enabled(dialog, IDC_WIDTH_FIELD));
    EXPECT_EQ(ItemText(dialog, IDC_WIDTH_FIELD), "320");
    input.SetCapture(100);
    EXPECT_TRUE(Enabled(dialog, IDC_CAPTURE_X));
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_X), "0");
    Grab(mHost->m_hWnd, "screen-input-panel");
}

TEST_F(RecorderPanelsTest, TypedRegionIsKeptInRange)
{
    CScreenInput input;
    input.SetCapture(100);
    // Not zero, so that the first row, where -5 becomes 0, has to change both model and field.
    input.SetX(50);
    CScreenInputPanel panel;
    panel.SetScreenInput(&input);
    Make(panel);
    HWND dialog = panel.m_hWnd;
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_X), "50");

    struct SCase
    {
        int id;
        const char* typed;
        int stored;
        const char* shown;
    };
    // The rows run in order on one input. A number that is too small, or text that is no number,
    // gives the least value: 0 for positions, so -5 and abc give 0, and 32 for sizes, so 10 and x
    // give 32. Cut to 16 bits, 70000 would leave 4464 (70000 - 65536); the width is held at 65535
    // instead.
    const SCase cases[] = {
        {IDC_CAPTURE_X, "-5", 0, "0"},
        {IDC_CAPTURE_X, "12", 12, "12"},
        {IDC_CAPTURE_Y, "abc", 0, "0"},
        {IDC_WIDTH_FIELD, "640", 640, "640"},
        {IDC_HEIGHT_FIELD, "10", 32, "32"},
        {IDC_HEIGHT_FIELD, "x", 32, "32"},
        {IDC_HEIGHT_FIELD, "480", 480, "480"},
        // Past what the model holds: the largest it holds, not what is left of the number.
        {IDC_WIDTH_FIELD, "70000", 65535, "65535"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Commit(dialog, c.id, c.typed);
        // Height is the last branch, so a row with a further control id needs a branch of its own.
        int stored = c.id == IDC_CAPTURE_X     ? input.GetX()
                     : c.id == IDC_CAPTURE_Y   ? input.GetY()
                     : c.id == IDC_WIDTH_FIELD ? input.GetWidth()
                                               : input.GetHeight();
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(ItemText(dialog, c.id), c.shown);
    }
}

TEST_F(RecorderPanelsTest, SummaryOfEachMode)
{
    CScreenInput input;
    input.SetX(10);
    input.SetY(20);
    input.SetWidth(320);
    input.SetHeight(240);
    CScreenInputPanel panel;
    panel.SetScreenInput(&input);
    Make(panel);
    struct SCase
    {
        LONG mode;
        const char* text;
        bool complete;
    };
    // A region is given as left, top, right and bottom: 10 + 320 = 330 and 20 + 240 = 260. The
    // cursor area has no fixed place and gives only its size. Mode 7 is none of the four modes and
    // gives empty text, yet counts as complete.
    const SCase cases[] = {
        {0, "Screen", true},
        {100, "Region - (10, 20, 330, 260)", true},
        {102, "Cursor - 320 x 240", true},
        {101, "Window - No window selected", false},
        {7, "", true},
    };
    for (const SCase& c : cases)
    {
        input.SetCapture(c.mode);
        // Set anew in each round, so the false from the window row cannot carry over into the row
        // for mode 7.
        bool complete = true;
        EXPECT_STREQ(panel.GetDetailedText(complete), c.text);
        EXPECT_EQ(complete, c.complete) << c.text;
    }
}

TEST_F(RecorderPanelsTest, PickedWindowIsStoredAndShownByItsTitle)
{
    CScreenInput input;
    input.SetCapture(101);
    CScreenInputPanel panel;
    panel.SetScreenInput(&input);
    Make(panel);
    HWND dialog = panel.m_hWnd;
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_WINDOW_NAME), "No window selected");

    // Not deleted here: a frame frees itself when its window is destroyed, so the pointer must not
    // be used after DestroyWindow.
    auto* target = new CFrameWnd;
    // Placed below the 640 by 300 host, so that the release point (650, 450) lies in this window,
    // 50 from its left and top edges.
    ASSERT_TRUE(target->Create(nullptr, "Target Window", WS_POPUP | WS_VISIBLE, CRect(600, 400, 760, 520)));
    TestProcessEvents();
    // Dragged from the picker and released over the window.
    ASSERT_TRUE(TestDrag(panel.GetPicker().m_hWnd, 5, 5, nullptr, 650, 450));
    EXPECT_EQ(input.GetWindow(), target->m_hWnd);
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_WINDOW_NAME), "Target Window");
    bool complete = true;
    EXPECT_STREQ(panel.GetDetailedText(complete), "Window - Target Window");
    EXPECT_TRUE(complete);

    // A window without a title, and one closed since it was picked.
    target->SetWindowText("");
    // The model did not change, only the window's title, so the controller is asked to look at the
    // window again.
    panel.GetController().ReflectWindow();
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_WINDOW_NAME), "Unnamed window selected");
    target->DestroyWindow();
    // The test does not clear the window stored in the input; the controller has to find out that
    // the handle no longer names one.
    panel.GetController().ReflectWindow();
    EXPECT_EQ(ItemText(dialog, IDC_CAPTURE_WINDOW_NAME), "No window selected");
}

TEST_F(RecorderPanelsTest, PickRegionTakesTheRectangleDraggedOnTheDesktop)
{
    CScreenInput input;
    input.SetCapture(100);
    CScreenInputPanel panel;
    panel.SetScreenInput(&input);
    Make(panel);
    // The handler is registered before the click, since the click runs the desktop dialog and the
    // handler's result ends it. The flag given back tells whether the dialog appeared at all.
    auto shown = OnDialog(IDD_DESKTOP,
                          [](HWND window)
                          {
                              EXPECT_TRUE(TestDrag(window, 100, 100, window, 250, 200));
                              return IDOK;
                          });
    Click(panel.m_hWnd, IDC_CAPTURE_PICK);
    EXPECT_TRUE(*shown);
    EXPECT_EQ(input.GetX(), 100);
    EXPECT_EQ(input.GetY(), 100);
    EXPECT_EQ(input.GetWidth(), 151);
    EXPECT_EQ(input.GetHeight(), 100);
    EXPECT_EQ(ItemText(panel.m_hWnd, IDC_WIDTH_FIELD), "151");

    // Cancelled: nothing changes.
    OnDialog(IDD_DESKTOP, [](HWND) { return IDCANCEL; });
    Click(panel.m_hWnd, IDC_CAPTURE_PICK);
    EXPECT_EQ(input.GetWidth(), 151);
}

TEST_F(RecorderPanelsTest, SoundPanelShowsWhileSoundIsRecorded)
{
    CScreenRecorderSetting setting;
    CExpandPanel sound;
    // Created without Make, which would show it: whether it is visible is for the controller to
    // decide.
    ASSERT_TRUE(sound.CreateInWindow(mHost));
    CButton minimize;
    ASSERT_TRUE(
        minimize.Create("Minimize", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(0, 100, 100, 120), mHost, 300));
    CScreenRecorderController controller;
    // The controls are handed over first, so that binding the setting brings them to its state at
    // once: the box checked and the sound panel hidden, as in a new setting.
    controller.SetRecorderControls(&minimize);
    controller.SetAudioPanel(&sound);
    controller.SetScreenRecorder(&setting);

    EXPECT_EQ(minimize.GetCheck(), BST_CHECKED);
    EXPECT_FALSE(sound.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(sound.IsActive());
    setting.GetScreenInput().SetCaptureAudio(true);
    EXPECT_TRUE(sound.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(sound.IsActive());
    setting.GetScreenInput().SetCaptureAudio(false);
    EXPECT_FALSE(sound.IsActive());

    // The owner passes the check box's click on.
    ASSERT_TRUE(TestClick(minimize.m_hWnd));
    // An auto check box flips its own mark when clicked, but its parent here is a plain frame that
    // passes nothing on. The test calls the method in the owner's place, and the cleared mark
    // reaches the setting.
    controller.EnterMinimizeWhenCapture();
    EXPECT_FALSE(setting.GetMinimizeWhenCapture());
    setting.SetMinimizeWhenCapture(true);
    EXPECT_EQ(minimize.GetCheck(), BST_CHECKED);

    // Bound to another setting, it follows that one's screen input only.
    CScreenRecorderSetting other;
    // Switched on before binding, so the panel turns active through SetScreenRecorder alone.
    other.GetScreenInput().SetCaptureAudio(true);
    controller.SetScreenRecorder(&other);
    EXPECT_TRUE(sound.IsActive());
    setting.GetScreenInput().SetCaptureAudio(false);
    EXPECT_TRUE(sound.IsActive());
    controller.Disable();
    EXPECT_FALSE(minimize.IsWindowEnabled());
    controller.Enable();
    EXPECT_TRUE(minimize.IsWindowEnabled());
}
} // namespace
