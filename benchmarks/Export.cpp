// The export of the main program: the 20-second MJPEG 640x480 + PCM AVI converted by the video converter
// administrator to an MPEG-4 + PCM AVI at its own size and rate, against `ffmpeg -i ... -c:v mpeg4
// -c:a pcm_s16le` with the encoder settings ours uses (quantiser 16.5 of quality 50, a key picture every 15,
// no B pictures). After Google Benchmark's own output: "<row> ratio <x>" for our wall time over ffmpeg's,
// and for our peak resident memory over ffmpeg's (each measured as a process of its own, one conversion).
//
// The clip is made by scripts/make-test-media into the folder FELDANA_TEST_MEDIA names (else test-media
// beside the program's folder):
//     scripts/make-test-media build/release/test-media && build/release/bin/export

#include "RatioReporter.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/VideoWriterAdministrator.h"

#include "com/Apartment.h"
#include "dshow/dshow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
const char kClip[] = "avi-mjpeg-640x480-pcm-20s.avi";
const char kOnce[] = "--export-once";

// One whole export, as the main program's: built, run to its end without a clock, released.
bool ExportThroughAdministrator(const std::string& input, const std::string& output)
{
    CVideoConverterAdministrator task;
    task.SetInputFile(input.c_str());
    task.SetInputSplitterType(SplitterTypeAvi);
    task.SetInputDuration(20.0);
    task.SetFilePath(output.c_str());
    task.SetSplitterType(SplitterTypeAvi);
    task.SetVideoType(VideoTypeDivx);
    task.SetUseInputSize(true);
    task.SetInputWidth(640);
    task.SetInputHeight(480);
    task.SetUseInputFrameRate(true);
    task.SetInputFrameRate(25.0);
    task.SetAudioType(AudioTypePcm);
    task.SetSampleRate(44100);
    task.SetChannelCount(2);
    task.SetBitsPerSample(16);
    task.SetAudioBitrate(44100 * 2 * 16);
    if (!task.Create() || !task.Play())
        return false;
    // No window takes the graph's events here: the end is waited for on the graph itself.
    IMediaEventEx* events = nullptr;
    task.GetGraph()->GetGraph()->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    LONG code = 0;
    const bool completed =
        events && events->WaitForCompletion(INFINITE, &code) == S_OK && code == EC_COMPLETE;
    if (events)
        events->Release();
    task.Release();
    return completed;
}

// A program with its arguments, waited for; its peak resident memory in kilobytes, 0 when it failed.
long RunMeasured(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    int status = 0;
    rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    return usage.ru_maxrss;
}

std::vector<std::string> FfmpegArguments(const std::string& input, const std::string& output)
{
    return {"ffmpeg", "-v",   "error", "-nostdin", "-y", "-i",  input, "-c:v", "mpeg4",     "-vtag",
            "DIVX",   "-q:v", "16.5",  "-g",       "15", "-bf", "0",   "-c:a", "pcm_s16le", output};
}

void BenchmarkOurs(benchmark::State& state, std::pair<std::string, std::string> files)
{
    for (auto _ : state)
        if (!ExportThroughAdministrator(files.first, files.second))
            state.SkipWithError("the administrator did not convert the clip");
}

void BenchmarkFfmpeg(benchmark::State& state, std::pair<std::string, std::string> files)
{
    for (auto _ : state)
        if (RunMeasured(FfmpegArguments(files.first, files.second)) == 0)
            state.SkipWithError("ffmpeg did not convert the clip");
}

std::string ClipPath(const char* program)
{
    if (const char* folder = std::getenv("FELDANA_TEST_MEDIA"))
        return std::string(folder) + "/" + kClip;
    std::string self = program;
    const size_t slash = self.rfind('/');
    const std::string bin = slash == std::string::npos ? "." : self.substr(0, slash);
    return bin + "/../test-media/" + kClip;
}

// The one conversion of the memory measurement; the exit code.
int ExportOnce(const std::string& input, const std::string& output)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const bool converted = ExportThroughAdministrator(input, output);
    CoUninitialize();
    return converted ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kOnce) == 0)
        return ExportOnce(argv[2], argv[3]);
    const std::string input = ClipPath(argv[0]);
    if (access(input.c_str(), R_OK) != 0)
    {
        std::fprintf(stderr, "export: %s is missing; make it with scripts/make-test-media\n", input.c_str());
        return 1;
    }
    char folder[] = "/tmp/feldana-export-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string ours = std::string(folder) + "/ours.avi";
    const std::string theirs = std::string(folder) + "/ffmpeg.avi";

    // Memory first: a child started from this process takes this process's peak so far as the floor of
    // its own (the peak survives the start of another program), so it is measured while that is small.
    const long oursMemory = RunMeasured({argv[0], kOnce, input, ours});
    const long theirsMemory = RunMeasured(FfmpegArguments(input, theirs));
    rusage self = {};
    getrusage(RUSAGE_SELF, &self);
    const bool measured = oursMemory > self.ru_maxrss && theirsMemory > self.ru_maxrss;

    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CRatioProgram program;
    const char row[] = "MJPEG 640x480 + PCM AVI to MPEG-4 + PCM AVI, 20 s";
    program.AddPair((std::string(row) + ", wall time").c_str(), "export_mpeg4_pcm", "ffmpeg", BenchmarkOurs,
                    BenchmarkFfmpeg, std::pair{input, ours}, benchmark::kMillisecond);
    const int result = program.Run(argc, argv);
    CoUninitialize();

    if (measured)
        std::printf("%s, peak memory ratio %.3f (%ld kB against %ld kB)\n", row,
                    double(oursMemory) / double(theirsMemory), oursMemory, theirsMemory);
    else
        std::printf("%s, peak memory ratio not measured\n", row);
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    rmdir(folder);
    return result;
}
