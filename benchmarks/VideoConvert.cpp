// Our video converter against libswscale's nearest-neighbour scaler, frame for frame on the same jobs.
// After Google Benchmark's own output, one line per job gives the ratio of the two real times per frame.

#include "corekit/AutoVideoConverter.h"
#include "corekit/VideoConverter.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

extern "C"
{
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
struct SJob
{
    const char* row;  // as printed in the ratio lines
    const char* name; // benchmark name
    EColorFormat inputColor;
    int inputWidth, inputHeight;
    AVPixelFormat inputPixels;
    EColorFormat outputColor;
    int outputWidth, outputHeight;
    AVPixelFormat outputPixels;
    bool letterBox; // 16:9 into 4:3 with black bands above and below
};

const SJob kJobs[] = {
    {"YUY2 720x576 to RGB32 720x576", "YUY2_720x576_to_RGB32_720x576", ColorYuy2, 720, 576,
     AV_PIX_FMT_YUYV422, ColorRgb32, 720, 576, AV_PIX_FMT_BGR0, false},
    {"YV12 1920x1080 to YUY2 720x480", "YV12_1920x1080_to_YUY2_720x480", ColorYv12, 1920, 1080,
     AV_PIX_FMT_YUV420P, ColorYuy2, 720, 480, AV_PIX_FMT_YUYV422, false},
    {"RGB24 640x480 to YV12 320x240", "RGB24_640x480_to_YV12_320x240", ColorRgb24, 640, 480, AV_PIX_FMT_BGR24,
     ColorYv12, 320, 240, AV_PIX_FMT_YUV420P, false},
    {"RGB32 320x240 to YUY2 640x480", "RGB32_320x240_to_YUY2_640x480", ColorRgb32, 320, 240, AV_PIX_FMT_BGR0,
     ColorYuy2, 640, 480, AV_PIX_FMT_YUYV422, false},
    {"UYVY 720x480 to RGB565 352x240", "UYVY_720x480_to_RGB565_352x240", ColorUyvy, 720, 480,
     AV_PIX_FMT_UYVY422, ColorRgb565, 352, 240, AV_PIX_FMT_RGB565LE, false},
    {"RGB24 720x576 to RGB24 704x576 letter-boxed from 16:9 to 4:3",
     "RGB24_720x576_to_RGB24_704x576_letterbox_16:9_to_4:3", ColorRgb24, 720, 576, AV_PIX_FMT_BGR24,
     ColorRgb24, 704, 576, AV_PIX_FMT_BGR24, true},
};

const double kWide = 16.0 / 9.0;
const double kStandard = 4.0 / 3.0;

// Plane pointers and strides of one frame, as libswscale takes them. YV12 holds V before U.
struct SPlanes
{
    uint8_t* data[4] = {};
    int stride[4] = {};
};

SPlanes MakePlanes(uint8_t* buffer, EColorFormat color, int width, int height)
{
    SPlanes planes;
    planes.data[0] = buffer;
    switch (color)
    {
        case ColorYv12:
            planes.stride[0] = width;
            planes.data[1] = buffer + width * height * 5 / 4; // U
            planes.data[2] = buffer + width * height;         // V
            planes.stride[1] = planes.stride[2] = width / 2;
            break;
        case ColorIyuv:
            planes.stride[0] = width;
            planes.data[1] = buffer + width * height;
            planes.data[2] = buffer + width * height * 5 / 4;
            planes.stride[1] = planes.stride[2] = width / 2;
            break;
        case ColorRgb24:
            planes.stride[0] = (3 * width + 3) & ~3;
            break;
        case ColorRgb555:
        case ColorRgb565:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            planes.stride[0] = 2 * width;
            break;
        default:
            planes.stride[0] = 4 * width;
            break;
    }
    return planes;
}

std::vector<uint8_t> MakeInput(const SJob& job)
{
    std::vector<uint8_t> frame(CVideoConverter::GetBufferSize(job.inputColor,
                                                              static_cast<unsigned short>(job.inputWidth),
                                                              static_cast<unsigned short>(job.inputHeight)));
    uint32_t state = 0x12345678;
    for (uint8_t& byte : frame)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return frame;
}

std::vector<uint8_t> MakeOutput(const SJob& job)
{
    return std::vector<uint8_t>(
        CVideoConverter::GetBufferSize(job.outputColor, static_cast<unsigned short>(job.outputWidth),
                                       static_cast<unsigned short>(job.outputHeight)));
}

void RunConverter(benchmark::State& state, const SJob& job, CVideoConverter& converter)
{
    std::vector<uint8_t> input = MakeInput(job);
    std::vector<uint8_t> output = MakeOutput(job);
    converter.SetInputFormat(job.inputColor, static_cast<unsigned short>(job.inputWidth),
                             static_cast<unsigned short>(job.inputHeight));
    converter.SetOutputFormat(job.outputColor, static_cast<unsigned short>(job.outputWidth),
                              static_cast<unsigned short>(job.outputHeight));
    for (auto _ : state)
    {
        if (!converter.Convert(input.data(), output.data(), 0.0))
        {
            state.SkipWithError("the converter built no scaler");
            break;
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

void BenchmarkOurs(benchmark::State& state, const SJob* job)
{
    if (job->letterBox)
    {
        CAutoVideoConverter converter;
        converter.SetVideoScaling(VideoScalingLetterBox);
        converter.SetInputAspectRatio(kWide);
        converter.SetOutputAspectRatio(kStandard);
        RunConverter(state, *job, converter);
    }
    else
    {
        CVideoConverter converter;
        RunConverter(state, *job, converter);
    }
}

void BenchmarkSwscale(benchmark::State& state, const SJob* job)
{
    std::vector<uint8_t> input = MakeInput(*job);
    std::vector<uint8_t> output = MakeOutput(*job);
    int top = 0, height = job->outputHeight;
    if (job->letterBox)
    {
        // The same rectangle that the letter box of our converter gives.
        height = static_cast<int>(job->outputHeight / (kWide / kStandard) + 0.5);
        top = (job->outputHeight - height) / 2;
    }
    SwsContext* context =
        sws_getContext(job->inputWidth, job->inputHeight, job->inputPixels, job->outputWidth, height,
                       job->outputPixels, SWS_POINT, nullptr, nullptr, nullptr);
    if (context == nullptr)
    {
        state.SkipWithError("libswscale refused the job");
        return;
    }
    SPlanes source = MakePlanes(input.data(), job->inputColor, job->inputWidth, job->inputHeight);
    SPlanes target = MakePlanes(output.data(), job->outputColor, job->outputWidth, job->outputHeight);
    const int lineSize = target.stride[0];
    uint8_t* picture[4] = {target.data[0] + top * lineSize, target.data[1], target.data[2], nullptr};
    for (auto _ : state)
    {
        sws_scale(context, source.data, source.stride, 0, job->inputHeight, picture, target.stride);
        if (job->letterBox)
        {
            // Black bands, as our converter writes them on every frame.
            std::memset(output.data(), 0, static_cast<size_t>(top) * lineSize);
            std::memset(output.data() + static_cast<size_t>(top + height) * lineSize, 0,
                        static_cast<size_t>(job->outputHeight - top - height) * lineSize);
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    sws_freeContext(context);
}

} // namespace

int main(int argc, char** argv)
{
    CRatioProgram program;
    for (const SJob& job : kJobs)
        program.AddPair(job.row, job.name, "libswscale", BenchmarkOurs, BenchmarkSwscale, &job,
                        benchmark::kMicrosecond);
    return program.Run(argc, argv);
}
