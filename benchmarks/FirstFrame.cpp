// The preview's first picture: a clip opened by the file playback task (the container found by trying,
// as the preview panel does), its graph built and paused, until the first picture reached the video
// renderer, against `ffmpeg -i clip -frames:v 1 -f null -` on the same clip. After Google Benchmark's own
// output: "<row> ratio <x>" for our wall time over ffmpeg's.
//
// The clips are made by scripts/make-test-media into the folder FELDANA_TEST_MEDIA names (else test-media
// beside the program's folder):
//     scripts/make-test-media build/release/test-media && build/release/bin/first_frame

#include "RatioReporter.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/FilePlaybackAdministrator.h"

#include "com/Apartment.h"
#include "dshow/dshow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Built, paused until the renderer holds the first picture, released.
bool FirstFrameThroughAdministrator(const std::string& clip)
{
    CFilePlaybackAdministrator task;
    task.SetFilePath(clip.c_str());
    if (!task.Create())
        return false;
    IMediaControl* control = nullptr;
    task.GetGraph()->GetGraph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    OAFilterState state = State_Stopped;
    // The pause completes once every renderer has its first sample.
    const bool paused = control && SUCCEEDED(control->Pause()) && control->GetState(10000, &state) == S_OK &&
                        state == State_Paused;
    if (control)
        control->Release();
    task.Release();
    return paused;
}

bool RunFfmpeg(const std::string& clip)
{
    const char* argv[] = {"ffmpeg",    "-v", "error", "-nostdin", "-i", clip.c_str(),
                          "-frames:v", "1",  "-f",    "null",     "-",  nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BenchmarkOurs(benchmark::State& state, std::string clip)
{
    for (auto _ : state)
        if (!FirstFrameThroughAdministrator(clip))
            state.SkipWithError("the playback task did not pause on the first picture");
}

void BenchmarkFfmpeg(benchmark::State& state, std::string clip)
{
    for (auto _ : state)
        if (!RunFfmpeg(clip))
            state.SkipWithError("ffmpeg did not decode the first picture");
}

std::string MediaFolder(const char* program)
{
    if (const char* folder = std::getenv("FELDANA_TEST_MEDIA"))
        return folder;
    std::string self = program;
    const size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../test-media";
}
} // namespace

int main(int argc, char** argv)
{
    // The renderers take every picture at its time but draw none: no display is needed.
    setenv("FELDANA_RENDER_NOTHING", "1", 1);
    const std::string folder = MediaFolder(argv[0]);
    struct SRow
    {
        const char* row;
        const char* name;
        const char* clip;
    };
    const SRow rows[] = {
        {"MPEG-2 VOB 352x288", "first_frame_mpeg2", "vob-mpeg2-mp2-16x9.vob"},
        {"MJPEG AVI 320x240", "first_frame_mjpeg", "avi-mjpeg-pcm.avi"},
        {"WMV 320x240", "first_frame_wmv", "wmv-wmv2-wma2.wmv"},
    };
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CRatioProgram program;
    for (const SRow& row : rows)
    {
        const std::string clip = folder + "/" + row.clip;
        if (access(clip.c_str(), R_OK) != 0)
        {
            std::fprintf(stderr, "first_frame: %s is missing; make it with scripts/make-test-media\n",
                         clip.c_str());
            return 1;
        }
        program.AddPair(row.row, row.name, "ffmpeg", BenchmarkOurs, BenchmarkFfmpeg, clip,
                        benchmark::kMillisecond);
    }
    const int result = program.Run(argc, argv);
    CoUninitialize();
    return result;
}
