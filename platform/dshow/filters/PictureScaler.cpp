#include "dshow/filters/PictureScaler.h"

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <thread>

namespace
{
void KeepPlanes(void*, uint8_t*) {}

// A frame over planes it does not own. It holds a reference that frees nothing: libswscale copies a frame
// without references, and gives a target without them buffers of its own.
bool Wrap(AVFrame* frame, uint8_t* const planes[4], const int lines[4], int width, int height,
          AVPixelFormat format)
{
    frame->width = width;
    frame->height = height;
    frame->format = format;
    for (int i = 0; i < 4; ++i)
    {
        frame->data[i] = planes[i];
        frame->linesize[i] = lines[i];
    }
    frame->buf[0] = av_buffer_create(planes[0], 1, KeepPlanes, nullptr, 0);
    return frame->buf[0] != nullptr;
}
} // namespace

CPictureScaler::~CPictureScaler()
{
    sws_freeContext(mContext);
}

bool CPictureScaler::Scale(uint8_t* const from[4], const int fromLines[4], int fromWidth, int fromHeight,
                           AVPixelFormat fromFormat, uint8_t* const to[4], const int toLines[4], int toWidth,
                           int toHeight, AVPixelFormat toFormat)
{
    const int key[6] = {fromWidth, fromHeight, fromFormat, toWidth, toHeight, toFormat};
    if (!mContext || !std::equal(key, key + 6, mKey))
    {
        sws_freeContext(mContext);
        mContext = sws_alloc_context();
        if (!mContext)
            return false;
        av_opt_set_int(mContext, "srcw", fromWidth, 0);
        av_opt_set_int(mContext, "srch", fromHeight, 0);
        av_opt_set_int(mContext, "src_format", fromFormat, 0);
        av_opt_set_int(mContext, "dstw", toWidth, 0);
        av_opt_set_int(mContext, "dsth", toHeight, 0);
        av_opt_set_int(mContext, "dst_format", toFormat, 0);
        av_opt_set_int(mContext, "sws_flags", SWS_BICUBIC, 0);
        // Slices of each picture converted on several threads: converting keeps up with decoding.
        const unsigned cores = std::thread::hardware_concurrency();
        av_opt_set_int(mContext, "threads", kFfmpegThreads ? std::clamp<int>(int(cores / 2), 1, 8) : 1, 0);
        if (sws_init_context(mContext, nullptr, nullptr) < 0)
        {
            sws_freeContext(mContext);
            mContext = nullptr;
            return false;
        }
        std::copy(key, key + 6, mKey);
    }
    if (!kFfmpegThreads)
        return sws_scale(mContext, from, fromLines, 0, fromHeight, to, toLines) > 0;
    AVFrame* source = av_frame_alloc();
    AVFrame* target = av_frame_alloc();
    bool scaled = false;
    if (source && target && Wrap(source, from, fromLines, fromWidth, fromHeight, fromFormat) &&
        Wrap(target, to, toLines, toWidth, toHeight, toFormat))
        scaled = sws_scale_frame(mContext, target, source) >= 0;
    av_frame_free(&source);
    av_frame_free(&target);
    return scaled;
}
