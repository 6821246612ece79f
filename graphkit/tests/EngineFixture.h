#pragma once

// What the tests of the wrappers, stages and administrators share: the system's filter modules
// registered in a registry store of the test's own, the test media of scripts/make-test-media and what
// ffprobe says of a file.

#include "GraphFixture.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowWindow.h"

#include "dshow/filters/tests/MediaProbe.h"

#include <functional>
#include <initializer_list>
#include <string>

class CDirectShowAdministrator;

// A registry store of the test's own with the filter modules of the program's library folder registered
// (all four unless others are named).
class CModuleHome : public CTemporaryHome
{
public:
    CModuleHome();
    explicit CModuleHome(std::initializer_list<const char*> modules);
};

// The test clip's path; the test fails when the clip is not there.
std::string Clip(const char* name);

// A new empty folder under the test's home for the files a test writes.
std::string OutputFolder(const CTemporaryHome& home);

// The first picture of a file as ffmpeg decodes it, through the filters given, as 24-bit BGR.
std::string Picture(const std::string& path, const std::string& filters);
// The mean of the rows' bytes from first to last (excluded) of a BGR picture of the width.
double RowsMean(const std::string& picture, int width, int first, int last);

// A hidden window that takes a task's graph events, and the running of a task to its completion.
class CTaskWindow
{
public:
    CTaskWindow();
    ~CTaskWindow();
    CTaskWindow(const CTaskWindow&) = delete;
    CTaskWindow& operator=(const CTaskWindow&) = delete;

    CDirectShowWindow* Window() { return &mWindow; }
    // Builds the task with this window, plays it and pumps the UI thread's messages until the task
    // reports its completion (true) or the time passed; each pass through the loop calls polling (the
    // progress dialog's reading, say) while the task runs. The task is left as it is.
    bool RunToCompletion(CDirectShowAdministrator& task, int seconds = 60,
                         const std::function<void()>& polling = nullptr);

private:
    CDirectShowWindow mWindow;
};
