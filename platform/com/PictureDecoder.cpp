#include "com/PictureDecoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace com
{

namespace
{

struct SCodecContextFree
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct SFrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct SPacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct SScaleFree
{
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

bool StartsWith(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// The decoder for the file's signature; none for anything else.
AVCodecID CodecOf(const uint8_t* data, size_t size)
{
    if (StartsWith(data, size, "BM", 2))
        return AV_CODEC_ID_BMP;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return AV_CODEC_ID_PNG;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        return AV_CODEC_ID_GIF;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3))
        return AV_CODEC_ID_MJPEG;
    return AV_CODEC_ID_NONE;
}

// The full-range formats JPEG decodes to, as the plain ones with the range said separately.
AVPixelFormat PlainFormat(AVPixelFormat format, bool* fullRange)
{
    *fullRange = true;
    switch (format)
    {
        case AV_PIX_FMT_YUVJ420P:
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            return AV_PIX_FMT_YUV411P;
        default:
            *fullRange = false;
            return format;
    }
}

bool ToBgrx(const AVFrame* frame, SDecodedPicture& picture)
{
    bool fullRange = false;
    auto format = PlainFormat(static_cast<AVPixelFormat>(frame->format), &fullRange);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (!descriptor)
        return false;
    std::unique_ptr<SwsContext, SScaleFree> scale(
        sws_getContext(frame->width, frame->height, format, frame->width, frame->height, AV_PIX_FMT_BGRA,
                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scale)
        return false;
    if (fullRange || frame->color_range == AVCOL_RANGE_JPEG)
    {
        int* inverse = nullptr;
        int* table = nullptr;
        int sourceRange = 0, destinationRange = 0, brightness = 0, contrast = 0, saturation = 0;
        if (sws_getColorspaceDetails(scale.get(), &inverse, &sourceRange, &table, &destinationRange,
                                     &brightness, &contrast, &saturation) >= 0)
            sws_setColorspaceDetails(scale.get(), inverse, 1, table, destinationRange, brightness, contrast,
                                     saturation);
    }
    picture.width = frame->width;
    picture.height = frame->height;
    picture.bgrx.assign(size_t(frame->width) * 4 * size_t(frame->height), 0);
    uint8_t* planes[4] = {picture.bgrx.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame->width * 4, 0, 0, 0};
    if (sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) !=
        frame->height)
        return false;
    bool alpha = (descriptor->flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL)) != 0;
    for (size_t i = 0; i < picture.bgrx.size(); i += 4)
    {
        uint8_t* pixel = &picture.bgrx[i];
        if (alpha && pixel[3] != 255)
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>((pixel[c] * pixel[3] + 127) / 255);
        pixel[3] = 0;
    }
    return true;
}

} // namespace

bool DecodePicture(const uint8_t* data, size_t size, SDecodedPicture& picture)
{
    picture = SDecodedPicture{};
    AVCodecID id = CodecOf(data, size);
    if (id == AV_CODEC_ID_NONE || size > size_t(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return false;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec)
        return false;
    std::unique_ptr<AVCodecContext, SCodecContextFree> context(avcodec_alloc_context3(codec));
    if (!context)
        return false;
    // A picture claiming to be larger is refused before its pixels are allocated.
    context->max_pixels = kMaxPicturePixels;
    context->thread_count = 1;
    // Damage and missing data are errors, not pictures with holes.
    context->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return false;

    std::unique_ptr<AVPacket, SPacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, SFrameFree> frame(av_frame_alloc());
    if (!packet || !frame || av_new_packet(packet.get(), static_cast<int>(size)) < 0)
        return false;
    std::memcpy(packet->data, data, size);
    if (avcodec_send_packet(context.get(), packet.get()) < 0)
        return false;
    int received = avcodec_receive_frame(context.get(), frame.get());
    if (received == AVERROR(EAGAIN))
    {
        avcodec_send_packet(context.get(), nullptr);
        received = avcodec_receive_frame(context.get(), frame.get());
    }
    if (received < 0 || frame->width <= 0 || frame->height <= 0 || frame->width > kMaxPictureSide ||
        frame->height > kMaxPictureSide || (frame->flags & AV_FRAME_FLAG_CORRUPT) ||
        frame->decode_error_flags)
        return false;
    return ToBgrx(frame.get(), picture);
}

} // namespace com
