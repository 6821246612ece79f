// Our video converter against libswscale's nearest-neighbour scaler and against libyuv's conversions with
// its nearest-neighbour scale (kFilterNone), frame for frame on the same jobs. After Google Benchmark's own
// output, one line per job and reference gives the ratio of the real times per frame.

#include "corekit/AutoVideoConverter.h"
#include "corekit/VideoConverter.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

extern "C"
{
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>
#include <libyuv/scale_rgb.h>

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

// libyuv's way with each job: its scale of the pixels as they come (or as the conversion leaves them
// when that is the smaller), and its conversions; a scratch frame between the steps.
struct SLibyuvFrames
{
    SPlanes source;
    SPlanes target;
    std::vector<uint8_t> scratch;
};

bool LibyuvYuy2ToRgb32(const SJob& job, SLibyuvFrames& f)
{
    return libyuv::YUY2ToARGB(f.source.data[0], f.source.stride[0], f.target.data[0], f.target.stride[0],
                              job.outputWidth, job.outputHeight) == 0;
}

// YV12 scaled as planes, then packed.
bool LibyuvYv12ToYuy2(const SJob& job, SLibyuvFrames& f)
{
    const int w = job.outputWidth, h = job.outputHeight;
    uint8_t* y = f.scratch.data();
    uint8_t* u = y + w * h;
    uint8_t* v = u + w * h / 4;
    return libyuv::I420Scale(f.source.data[0], f.source.stride[0], f.source.data[1], f.source.stride[1],
                             f.source.data[2], f.source.stride[2], job.inputWidth, job.inputHeight, y, w, u,
                             w / 2, v, w / 2, w, h, libyuv::kFilterNone) == 0 &&
           libyuv::I420ToYUY2(y, w, u, w / 2, v, w / 2, f.target.data[0], f.target.stride[0], w, h) == 0;
}

// RGB24 scaled down first, then converted.
bool LibyuvRgb24ToYv12(const SJob& job, SLibyuvFrames& f)
{
    const int w = job.outputWidth, h = job.outputHeight, stride = (3 * w + 3) & ~3;
    return libyuv::RGBScale(f.source.data[0], f.source.stride[0], job.inputWidth, job.inputHeight,
                            f.scratch.data(), stride, w, h, libyuv::kFilterNone) == 0 &&
           libyuv::RGB24ToI420(f.scratch.data(), stride, f.target.data[0], f.target.stride[0],
                               f.target.data[1], f.target.stride[1], f.target.data[2], f.target.stride[2], w,
                               h) == 0;
}

// Planes of a 4:2:2 frame in the scratch buffer from base on; next is where the scratch goes on.
struct SI422
{
    uint8_t* y;
    uint8_t* u;
    uint8_t* v;
    int width;
    uint8_t* next;
};

SI422 I422At(uint8_t* base, int width, int height)
{
    const int luma = width * height;
    return {base, base + luma, base + luma * 3 / 2, width, base + luma * 2};
}

// 4:2:2 planes scaled to the output size.
bool ScaleI422(const SI422& from, int fromHeight, const SI422& to, int toHeight)
{
    return libyuv::I422Scale(from.y, from.width, from.u, from.width / 2, from.v, from.width / 2, from.width,
                             fromHeight, to.y, to.width, to.u, to.width / 2, to.v, to.width / 2, to.width,
                             toHeight, libyuv::kFilterNone) == 0;
}

// RGB32 converted at its small size, then the 4:2:2 planes scaled up and packed.
bool LibyuvRgb32ToYuy2(const SJob& job, SLibyuvFrames& f)
{
    const SI422 small = I422At(f.scratch.data(), job.inputWidth, job.inputHeight);
    const SI422 large = I422At(small.next, job.outputWidth, job.outputHeight);
    return libyuv::ARGBToI422(f.source.data[0], f.source.stride[0], small.y, small.width, small.u,
                              small.width / 2, small.v, small.width / 2, job.inputWidth,
                              job.inputHeight) == 0 &&
           ScaleI422(small, job.inputHeight, large, job.outputHeight) &&
           libyuv::I422ToYUY2(large.y, large.width, large.u, large.width / 2, large.v, large.width / 2,
                              f.target.data[0], f.target.stride[0], job.outputWidth, job.outputHeight) == 0;
}

// UYVY unpacked to 4:2:2 planes, scaled down and converted.
bool LibyuvUyvyToRgb565(const SJob& job, SLibyuvFrames& f)
{
    const SI422 large = I422At(f.scratch.data(), job.inputWidth, job.inputHeight);
    const SI422 small = I422At(large.next, job.outputWidth, job.outputHeight);
    return libyuv::UYVYToI422(f.source.data[0], f.source.stride[0], large.y, large.width, large.u,
                              large.width / 2, large.v, large.width / 2, job.inputWidth,
                              job.inputHeight) == 0 &&
           ScaleI422(large, job.inputHeight, small, job.outputHeight) &&
           libyuv::I422ToRGB565(small.y, small.width, small.u, small.width / 2, small.v, small.width / 2,
                                f.target.data[0], f.target.stride[0], job.outputWidth, job.outputHeight) == 0;
}

// RGB24 scaled into the picture's band, the bars above and below black.
bool LibyuvRgb24LetterBox(const SJob& job, SLibyuvFrames& f)
{
    const int height = static_cast<int>(job.outputHeight / (kWide / kStandard) + 0.5);
    const int top = (job.outputHeight - height) / 2;
    const int stride = f.target.stride[0];
    if (libyuv::RGBScale(f.source.data[0], f.source.stride[0], job.inputWidth, job.inputHeight,
                         f.target.data[0] + top * stride, stride, job.outputWidth, height,
                         libyuv::kFilterNone) != 0)
        return false;
    std::memset(f.target.data[0], 0, static_cast<size_t>(top) * stride);
    std::memset(f.target.data[0] + static_cast<size_t>(top + height) * stride, 0,
                static_cast<size_t>(job.outputHeight - top - height) * stride);
    return true;
}

bool (*const kLibyuv[])(const SJob&, SLibyuvFrames&) = {LibyuvYuy2ToRgb32,  LibyuvYv12ToYuy2,
                                                        LibyuvRgb24ToYv12,  LibyuvRgb32ToYuy2,
                                                        LibyuvUyvyToRgb565, LibyuvRgb24LetterBox};
static_assert(sizeof(kLibyuv) / sizeof(kLibyuv[0]) == sizeof(kJobs) / sizeof(kJobs[0]));

void BenchmarkLibyuv(benchmark::State& state, const SJob* job)
{
    std::vector<uint8_t> input = MakeInput(*job);
    std::vector<uint8_t> output = MakeOutput(*job);
    SLibyuvFrames frames;
    frames.source = MakePlanes(input.data(), job->inputColor, job->inputWidth, job->inputHeight);
    frames.target = MakePlanes(output.data(), job->outputColor, job->outputWidth, job->outputHeight);
    // Room for the planes of both sizes at 4:4:4.
    frames.scratch.resize(size_t(job->inputWidth * job->inputHeight + job->outputWidth * job->outputHeight) *
                          4);
    const auto pipeline = kLibyuv[job - kJobs];
    for (auto _ : state)
    {
        if (!pipeline(*job, frames))
        {
            state.SkipWithError("libyuv refused the job");
            break;
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    CRatioProgram program;
    for (const SJob& job : kJobs)
    {
        program.AddPair(job.row, job.name, "libswscale", BenchmarkOurs, BenchmarkSwscale, &job,
                        benchmark::kMicrosecond);
        const std::string row = std::string(job.row) + " vs libyuv";
        program.AddReference(row.c_str(), job.name, "libyuv", BenchmarkLibyuv, &job, benchmark::kMicrosecond);
    }
    return program.Run(argc, argv);
}
