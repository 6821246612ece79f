#include "EngineFixture.h"

#include "graphkit/DirectShowAdministrator.h"

#include "win32/Module.h"
#include "win32/UserFolders.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
// regsvr's exit status for the module libname.so of the program's library folder.
int Register(const char* module)
{
    const std::string regsvr = UUserFolders::GetProgramFolder() + "/regsvr";
    std::string path = std::string(GetProgramLibraryFolder()) + "/lib" + module + ".so";
    char* argv[] = {const_cast<char*>(regsvr.c_str()), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, regsvr.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

CModuleHome::CModuleHome() : CModuleHome({"sourcefilters", "effectfilters", "stillfilter", "timingfilters"})
{
}

CModuleHome::CModuleHome(std::initializer_list<const char*> modules)
{
    for (const char* module : modules)
        EXPECT_EQ(Register(module), 0) << module;
}

std::string Clip(const char* name)
{
    std::string path = TestMedia(name);
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path << " is missing: run scripts/make-test-media";
    return path;
}

std::string OutputFolder(const CTemporaryHome& home)
{
    std::string folder = home.Folder() + "/output";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

std::string ProbeEntry(const std::string& file, const char* kind, const char* entry)
{
    std::vector<std::string> arguments{"ffprobe", "-v", "error", "-of", "default=nw=1:nk=1"};
    if (std::string(kind) == "format")
        arguments.insert(arguments.end(), {"-show_entries", std::string("format=") + entry});
    else
        arguments.insert(arguments.end(), {"-select_streams", std::string(kind) + ":0", "-show_entries",
                                           std::string("stream=") + entry});
    // Frames read are counted only when asked for.
    if (std::string(entry).find("nb_read_frames") != std::string::npos)
        arguments.push_back("-count_frames");
    arguments.push_back(file);
    std::string output;
    if (!RunForOutput(arguments, &output))
        return "";
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

std::string Picture(const std::string& path, const std::string& filters)
{
    std::string picture;
    std::vector<std::string> arguments{"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-frames:v", "1"};
    if (!filters.empty())
        arguments.insert(arguments.end(), {"-vf", filters});
    arguments.insert(arguments.end(), {"-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
    EXPECT_TRUE(RunForOutput(arguments, &picture));
    return picture;
}

double MeanDifference(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || a.empty())
        return 255;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
    return sum / double(a.size());
}

double RowsMean(const std::string& picture, int width, int first, int last)
{
    double sum = 0;
    for (size_t i = size_t(first) * width * 3; i < size_t(last) * width * 3 && i < picture.size(); ++i)
        sum += static_cast<unsigned char>(picture[i]);
    return sum / (double(last - first) * width * 3);
}

CTaskWindow::CTaskWindow()
{
    EXPECT_TRUE(mWindow.CreateEx(0, nullptr, "Task", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr));
}

CTaskWindow::~CTaskWindow()
{
    mWindow.DestroyWindow();
}

bool CTaskWindow::RunToCompletion(CDirectShowAdministrator& task, int seconds,
                                  const std::function<void()>& polling)
{
    task.SetVideoWindow(&mWindow);
    if (!task.Create())
        return false;
    CRecorder recorder;
    task.AddListener(&recorder);
    if (!task.Play())
        return false;
    const bool completed = PumpUntil(
        [&]
        {
            if (polling)
                polling();
            return recorder.Count(MessageGraphComplete) > 0;
        },
        seconds);
    task.RemoveListener(&recorder);
    return completed;
}
