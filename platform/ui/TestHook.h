#pragma once

// Test support: a responder that answers the modal prompts of the layer (message boxes, file and folder
// prompts, modal dialogs) so a test drives the real code without a person, input driven through the real
// widgets, and grabbing a window into a PNG file. Tests only; UI thread only.

#include "ui/Export.h"
#include "win32/Types.h"

#include <functional>
#include <string>
#include <vector>

enum class EPromptKind
{
    MessageBox, // MessageBox
    OpenFile,   // GetOpenFileName
    SaveFile,   // GetSaveFileName
    Folder,     // SHBrowseForFolder
    Dialog,     // DialogBoxParam / a framework modal dialog, once it is showing
    Menu        // TrackPopupMenu: answer.result is the chosen item's id (0: none chosen)
};

// What the prompt shows.
struct SPromptRequest
{
    EPromptKind kind = EPromptKind::MessageBox;
    HWND owner = nullptr;
    HWND dialog = nullptr;   // Dialog: the dialog window, already initialised and visible
    UINT templateId = 0;     // Dialog: the template's id (0 when built by name)
    std::string caption;     // title of the box, prompt or dialog
    std::string text;        // MessageBox: the message; Folder: the prompt text
    UINT style = 0;          // MessageBox: the MB_* type; file prompts: the OFN_* flags
    std::string initialPath; // file and folder prompts: initial folder or file
    std::string filter;      // file prompts: the filter pairs joined with '|'
    int filterIndex = 0;     // file prompts: 1-based index asked for
    std::string defaultExtension;
    std::vector<std::string> items; // Menu: the items' texts ("" for separators), in order, with ids below
    std::vector<UINT> itemIds;
};

// How the prompt ends.
struct SPromptAnswer
{
    int result = 0;                 // MessageBox: IDOK, IDYES, ...; Dialog: the EndDialog result;
                                    // file and folder prompts: IDOK (chosen) or IDCANCEL
    std::vector<std::string> paths; // file prompts: the chosen files; Folder: the chosen folder
    int filterIndex = 0;            // file prompts: the 1-based filter chosen (0 keeps the one asked for)
};

// A responder answers a prompt and returns true, or returns false to let the prompt run as usual. For a
// Dialog it may drive the dialog first (send messages, click with TestClick, ...); when it returns true
// the dialog is ended with answer.result, unless the responder's actions have ended it already.
using PromptResponder = std::function<bool(const SPromptRequest& request, SPromptAnswer& answer)>;

// Installs the responder for all further prompts (an empty function removes it).
UI_API void SetPromptResponder(PromptResponder responder);
// Queues answers for the next prompts, one each, in order; they are used before the responder.
UI_API void QueuePromptAnswer(EPromptKind kind, SPromptAnswer answer);
// Removes the responder and any queued answers; returns how many queued answers were left unused.
UI_API size_t ClearPromptResponder();
// The prompts seen since the last ClearPromptResponder, answered or not.
UI_API const std::vector<SPromptRequest>& GetPromptLog();

// Called by the prompts of the layer: true when the test hook answered.
UI_API bool AskPromptResponder(const SPromptRequest& request, SPromptAnswer& answer);

// Input through the real widgets, as a user gives it: a left click in the window's middle (or at the
// client point), typed text into the focus window, a key press and release (VK_* code), a selection in a
// list or combo box by index. Each processes the pending events afterwards.
UI_API bool TestClick(HWND hwnd);
UI_API bool TestClickAt(HWND hwnd, int x, int y, bool doubleClick = false);
UI_API bool TestTypeText(HWND hwnd, const char* text);
UI_API bool TestPressKey(HWND hwnd, UINT virtualKey, bool shift = false, bool control = false);
UI_API bool TestSelectItem(HWND hwnd, int index);
// A drag with the left button: pressed at a client point of one window, moved over a client point of
// another (or the same) window, or over a point of the screen for a null window, and released there; the
// moves and the release go to the pressed widget, as Qt sends them. They are queued before the press, so a
// modal drag the press starts (DoDragDrop, a captured drag) receives them.
UI_API bool TestDrag(HWND from, int x, int y, HWND to, int toX, int toY);
// Files dragged from another program and dropped at a client point of the window, as the desktop's file
// manager drops them (a copy); true when the window took the drop.
UI_API bool TestDropFiles(HWND hwnd, const std::vector<std::string>& paths, int x, int y);
// Runs the UI thread's events for about the given time (0: only those pending).
UI_API void TestProcessEvents(int milliseconds = 0);

// Renders the window (with its children) into a PNG file; false when the window or the file fails.
UI_API bool GrabWindowToPng(HWND hwnd, const char* path);
