#pragma once

// What the program's tests share: a home of the test's own (registry store and per-user files, with the
// filter modules registered when the test converts), the program run in-process through the framework's
// start with its main dialog driven by the test, the menu walked as a user opens it, and what ffprobe says
// of a written file.

#include "feldana/FeldanaDialog.h"

#include "MediaProbe.h"

#include "ui/TestHook.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CProgramHome
{
public:
    // With the filter modules registered (a conversion needs them) or not.
    explicit CProgramHome(bool registerModules = false);
    ~CProgramHome();
    CProgramHome(const CProgramHome&) = delete;
    CProgramHome& operator=(const CProgramHome&) = delete;

    const std::string& Folder() const { return mFolder; }
    // Where the program's "Feldana.ini" of the application folder is written.
    std::string SettingsFile() const;
    // A folder for the files a test writes.
    std::string OutputFolder() const;

private:
    std::string mFolder;
};

struct SProgramRun
{
    int exitCode = -1;
    bool dialogShown = false;
    // The prompts seen while the program ran, in order (the main dialog's among them).
    std::vector<SPromptRequest> prompts;
};

// Answers a prompt the program shows while the main dialog runs (message boxes, file prompts, the
// program's other dialogs); false lets it go to the queued answers' turn or run as usual.
using PromptHandler = std::function<bool(const SPromptRequest& request, SPromptAnswer& answer)>;

// Starts the program as its main does (the framework's start with a CFeldanaApp), drives the main dialog
// once it shows, and ends it by the close message unless drive has ended it already.
SProgramRun RunProgram(const std::function<void(CFeldanaDialog& dialog)>& drive,
                       const PromptHandler& prompts = nullptr);

// The command of the dialog's menu reached through the item texts, top level first; 0 when missing.
UINT MenuCommand(HWND dialog, std::initializer_list<const char*> path);
// The command as the menu sends it.
void Choose(HWND dialog, UINT command);

// Runs the UI thread's messages until the condition holds or the time passed.
bool PumpUntil(const std::function<bool()>& condition, int seconds);

// The test clip's path; the test fails when it is not there.
std::string Clip(const char* name);
// A copy of the test clip in the home's folder under the name; its path.
std::string CopyClip(const CProgramHome& home, const char* clip, const char* name);

// What the preview's video window shows, 24-bit BGR; its size in width and height.
std::string PreviewPicture(CFeldanaDialog& dialog, const CProgramHome& home, int* width = nullptr,
                           int* height = nullptr);

inline std::string WindowText(HWND window)
{
    char buffer[1024] = {};
    ::GetWindowText(window, buffer, sizeof(buffer));
    return buffer;
}
