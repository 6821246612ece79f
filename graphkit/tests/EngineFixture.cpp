#include "EngineFixture.h"

#include "graphkit/DirectShowAdministrator.h"

#include <sys/stat.h>

CModuleHome::CModuleHome() : CModuleHome({"sourcefilters", "effectfilters", "stillfilter", "timingfilters"})
{
}

CModuleHome::CModuleHome(std::initializer_list<const char*> modules)
{
    for (const char* module : modules)
        EXPECT_TRUE(RegisterModule(module)) << module;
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
