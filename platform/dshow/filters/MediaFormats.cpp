#include "dshow/filters/MediaFormats.h"

#include "com/TaskMemory.h"

extern "C"
{
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Drops what the type held (InitMediaType alone would leak its block).
void ResetType(CMediaType* type)
{
    FreeMediaType(*type);
    type->InitMediaType();
}

// Big-endian PCM has no wave tag; it travels under the subtypes QuickTime gives it.
DEFINE_FOURCC_GUID(kSubtypeTwos, 0x736F7774); // 'twos'

const SVideoFormat kRgb555 = {
    &MEDIASUBTYPE_RGB555, BI_BITFIELDS, 16, AV_PIX_FMT_RGB555LE, true, false, {0x7C00, 0x03E0, 0x001F}, 1, 1};
const SVideoFormat kRgb565 = {
    &MEDIASUBTYPE_RGB565, BI_BITFIELDS, 16, AV_PIX_FMT_RGB565LE, true, false, {0xF800, 0x07E0, 0x001F}, 1, 1};
const SVideoFormat kRgb24 = {&MEDIASUBTYPE_RGB24, BI_RGB, 24, AV_PIX_FMT_BGR24, true, false, {}, 1, 1};
const SVideoFormat kRgb32 = {&MEDIASUBTYPE_RGB32, BI_RGB, 32, AV_PIX_FMT_BGR0, true, false, {}, 1, 1};
const SVideoFormat kArgb32 = {&MEDIASUBTYPE_ARGB32, BI_RGB, 32, AV_PIX_FMT_BGRA, true, false, {}, 1, 1};
const SVideoFormat kYuy2 = {
    &MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'), 16, AV_PIX_FMT_YUYV422, false, false, {}, 2, 1};
const SVideoFormat kUyvy = {
    &MEDIASUBTYPE_UYVY, MAKEFOURCC('U', 'Y', 'V', 'Y'), 16, AV_PIX_FMT_UYVY422, false, false, {}, 2, 1};
const SVideoFormat kYvyu = {
    &MEDIASUBTYPE_YVYU, MAKEFOURCC('Y', 'V', 'Y', 'U'), 16, AV_PIX_FMT_YVYU422, false, false, {}, 2, 1};
const SVideoFormat kYv12 = {
    &MEDIASUBTYPE_YV12, MAKEFOURCC('Y', 'V', '1', '2'), 12, AV_PIX_FMT_YUV420P, false, true, {}, 2, 2};
const SVideoFormat kIyuv = {
    &MEDIASUBTYPE_IYUV, MAKEFOURCC('I', 'Y', 'U', 'V'), 12, AV_PIX_FMT_YUV420P, false, false, {}, 2, 2};
const SVideoFormat kI420 = {
    &MEDIASUBTYPE_I420, MAKEFOURCC('I', '4', '2', '0'), 12, AV_PIX_FMT_YUV420P, false, false, {}, 2, 2};
const SVideoFormat kNv12 = {
    &MEDIASUBTYPE_NV12, MAKEFOURCC('N', 'V', '1', '2'), 12, AV_PIX_FMT_NV12, false, false, {}, 2, 2};
const SVideoFormat kYvu9 = {
    &MEDIASUBTYPE_YVU9, MAKEFOURCC('Y', 'V', 'U', '9'), 9, AV_PIX_FMT_YUV410P, false, true, {}, 4, 4};

const SVideoFormat* const kVideoFormats[] = {&kRgb555, &kRgb565, &kRgb24, &kRgb32, &kArgb32, &kYuy2, &kUyvy,
                                             &kYvyu,   &kYv12,   &kIyuv,  &kI420,  &kNv12,   &kYvu9};

// Compressed formats by name: the subtype (null: the FourCC or wave tag subtype of the tag), the tag a
// stream without one of its own is given, and the codec. The first row of a codec is the one written.
struct SCodecRow
{
    const GUID* major;
    const GUID* subtype;
    DWORD tag;
    AVCodecID codec;
};

const SCodecRow kCodecs[] = {
    // Video, by FourCC.
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('M', 'J', 'P', 'G'), AV_CODEC_ID_MJPEG},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('d', 'v', 's', 'd'), AV_CODEC_ID_DVVIDEO},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('X', 'V', 'I', 'D'), AV_CODEC_ID_MPEG4},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('M', 'P', '4', '3'), AV_CODEC_ID_MSMPEG4V3},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('M', 'P', '4', '2'), AV_CODEC_ID_MSMPEG4V2},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('M', 'P', 'G', '4'), AV_CODEC_ID_MSMPEG4V1},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('W', 'M', 'V', '1'), AV_CODEC_ID_WMV1},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('W', 'M', 'V', '2'), AV_CODEC_ID_WMV2},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('W', 'M', 'V', '3'), AV_CODEC_ID_WMV3},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('W', 'V', 'C', '1'), AV_CODEC_ID_VC1},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('c', 'v', 'i', 'd'), AV_CODEC_ID_CINEPAK},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('M', 'S', 'V', 'C'), AV_CODEC_ID_MSVIDEO1},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('m', 'r', 'l', 'e'), AV_CODEC_ID_MSRLE},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('I', 'V', '3', '2'), AV_CODEC_ID_INDEO3},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('I', 'V', '4', '1'), AV_CODEC_ID_INDEO4},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('I', 'V', '5', '0'), AV_CODEC_ID_INDEO5},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('t', 's', 'c', 'c'), AV_CODEC_ID_TSCC},
    {&MEDIATYPE_Video, nullptr, MAKEFOURCC('H', '2', '6', '4'), AV_CODEC_ID_H264},
    // Video, by published subtype.
    {&MEDIATYPE_Video, &MEDIASUBTYPE_MPEG1Payload, 0, AV_CODEC_ID_MPEG1VIDEO},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_MPEG1Packet, 0, AV_CODEC_ID_MPEG1VIDEO},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_MPEG1Video, 0, AV_CODEC_ID_MPEG1VIDEO},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_MPEG2_VIDEO, 0, AV_CODEC_ID_MPEG2VIDEO},
    // Audio, by wave tag.
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_ADPCM, AV_CODEC_ID_ADPCM_MS},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_IMA_ADPCM, AV_CODEC_ID_ADPCM_IMA_WAV},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_ALAW, AV_CODEC_ID_PCM_ALAW},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_MULAW, AV_CODEC_ID_PCM_MULAW},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_GSM610, AV_CODEC_ID_GSM_MS},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_DSPGROUP_TRUESPEECH, AV_CODEC_ID_TRUESPEECH},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_MSG723, AV_CODEC_ID_G723_1},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_WMAUDIO1, AV_CODEC_ID_WMAV1},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_WMAUDIO2, AV_CODEC_ID_WMAV2},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_WMAUDIO3, AV_CODEC_ID_WMAPRO},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_WMAVOICE9, AV_CODEC_ID_WMAVOICE},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_SIPROLAB_ACELPNET, AV_CODEC_ID_SIPR},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_VORBIS, AV_CODEC_ID_VORBIS},
    {&MEDIATYPE_Audio, nullptr, WAVE_FORMAT_AAC, AV_CODEC_ID_AAC},
    // Audio, by published subtype.
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_MP3, WAVE_FORMAT_MPEGLAYER3, AV_CODEC_ID_MP3},
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_MPEG1AudioPayload, WAVE_FORMAT_MPEG, AV_CODEC_ID_MP2},
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_MPEG1AudioPayload, WAVE_FORMAT_MPEG, AV_CODEC_ID_MP1},
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_MPEG1Packet, WAVE_FORMAT_MPEG, AV_CODEC_ID_MP2},
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_MPEG1Audio, WAVE_FORMAT_MPEG, AV_CODEC_ID_MP2},
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_MPEG2_AUDIO, WAVE_FORMAT_MPEG, AV_CODEC_ID_MP2},
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_DOLBY_AC3, WAVE_FORMAT_DOLBY_AC3, AV_CODEC_ID_AC3},
    {&MEDIATYPE_Audio, &kSubtypeTwos, 0, AV_CODEC_ID_PCM_S16BE},
};

const SCodecRow* RowOfCodec(AVCodecID codec)
{
    for (const SCodecRow& row : kCodecs)
        if (row.codec == codec)
            return &row;
    return nullptr;
}

const SCodecRow* RowOfSubtype(const GUID& major, const GUID& subtype)
{
    for (const SCodecRow& row : kCodecs)
        if (row.subtype && *row.major == major && *row.subtype == subtype)
            return &row;
    return nullptr;
}

const SCodecRow* RowOfTag(const GUID& major, DWORD tag)
{
    for (const SCodecRow& row : kCodecs)
        if (!row.subtype && *row.major == major && row.tag == tag)
            return &row;
    return nullptr;
}

AVCodecID RiffCodec(bool video, DWORD tag)
{
    const AVCodecTag* const tables[] = {
        video ? avformat_get_riff_video_tags() : avformat_get_riff_audio_tags(), nullptr};
    return av_codec_get_id(tables, tag);
}

DWORD RiffTag(bool video, AVCodecID codec)
{
    const AVCodecTag* const tables[] = {
        video ? avformat_get_riff_video_tags() : avformat_get_riff_audio_tags(), nullptr};
    return av_codec_get_tag(tables, codec);
}

// The block bytes a format keeps after its fixed part, within what the block really holds.
bool CopyExtraData(const BYTE* bytes, size_t length, AVCodecParameters* parameters)
{
    av_freep(&parameters->extradata);
    parameters->extradata_size = 0;
    if (length == 0)
        return true;
    if (length > (1u << 24))
        return false;
    parameters->extradata = static_cast<uint8_t*>(av_mallocz(length + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters->extradata)
        return false;
    std::memcpy(parameters->extradata, bytes, length);
    parameters->extradata_size = int(length);
    return true;
}

LONG RoundedFrameDuration(AVRational frameRate)
{
    if (frameRate.num <= 0 || frameRate.den <= 0)
        return 0;
    return LONG(av_rescale(UNITS, frameRate.den, frameRate.num));
}

bool ToVideoParameters(const AM_MEDIA_TYPE& type, AVCodecParameters* parameters)
{
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(type);
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biWidth > 16384 ||
        std::abs(header->biHeight) > 16384)
        return false;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->width = header->biWidth;
    parameters->height = std::abs(header->biHeight);
    parameters->bits_per_coded_sample = header->biBitCount;
    parameters->codec_tag = header->biCompression;

    if (const SVideoFormat* raw = UMediaFormats::VideoFormatOf(type))
    {
        parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
        parameters->format = raw->pixels;
        return true;
    }

    const BYTE* block = type.pbFormat;
    const size_t length = type.cbFormat;
    if (type.formattype == FORMAT_MPEGVideo || type.formattype == FORMAT_MPEG2Video)
    {
        const bool mpeg2 = type.formattype == FORMAT_MPEG2Video;
        const size_t fixed =
            mpeg2 ? offsetof(MPEG2VIDEOINFO, dwSequenceHeader) : offsetof(MPEG1VIDEOINFO, bSequenceHeader);
        DWORD sequence = mpeg2 ? reinterpret_cast<const MPEG2VIDEOINFO*>(block)->cbSequenceHeader
                               : reinterpret_cast<const MPEG1VIDEOINFO*>(block)->cbSequenceHeader;
        if (length < fixed)
            return false;
        if (!CopyExtraData(block + fixed, std::min<size_t>(sequence, length - fixed), parameters))
            return false;
    }
    else
    {
        const size_t fixed = size_t(reinterpret_cast<const BYTE*>(header) - block) + sizeof(BITMAPINFOHEADER);
        size_t extra =
            header->biSize > sizeof(BITMAPINFOHEADER) ? header->biSize - sizeof(BITMAPINFOHEADER) : 0;
        // The colour table of a palettised picture is not codec data.
        if (header->biBitCount <= 8 && header->biClrUsed == 0)
            extra = 0;
        if (!CopyExtraData(block + fixed, std::min(extra, length - std::min(fixed, length)), parameters))
            return false;
    }

    AVCodecID codec = AV_CODEC_ID_NONE;
    if (const SCodecRow* row = RowOfSubtype(type.majortype, type.subtype))
        codec = row->codec;
    else
    {
        const DWORD fourcc = FOURCCMap::IsFourCC(type.subtype) ? type.subtype.Data1 : header->biCompression;
        for (DWORD tag : {fourcc, DWORD(header->biCompression)})
        {
            if (const SCodecRow* row = RowOfTag(type.majortype, tag))
                codec = row->codec;
            else
                codec = RiffCodec(true, tag);
            if (codec != AV_CODEC_ID_NONE)
            {
                parameters->codec_tag = tag;
                break;
            }
        }
    }
    if (codec == AV_CODEC_ID_NONE || codec == AV_CODEC_ID_RAWVIDEO)
        return false;
    parameters->codec_id = codec;
    // Standard-definition DV keeps the sampling of its broadcast system (4:1:1 for 525 lines, 4:2:0 for
    // 625), which a DV muxer needs to know.
    if (codec == AV_CODEC_ID_DVVIDEO && parameters->width == 720)
        parameters->format = parameters->height == 576 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;

    if (type.formattype == FORMAT_VideoInfo2 || type.formattype == FORMAT_MPEG2Video)
    {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(block);
        if (info->dwPictAspectRatioX && info->dwPictAspectRatioY)
            av_reduce(&parameters->sample_aspect_ratio.num, &parameters->sample_aspect_ratio.den,
                      int64_t(info->dwPictAspectRatioX) * parameters->height,
                      int64_t(info->dwPictAspectRatioY) * parameters->width, 1 << 20);
        if (info->dwInterlaceFlags & AMINTERLACE_IsInterlaced)
            parameters->field_order =
                (info->dwInterlaceFlags & AMINTERLACE_Field1First) ? AV_FIELD_TT : AV_FIELD_BB;
        parameters->bit_rate = info->dwBitRate;
    }
    else if (type.formattype == FORMAT_VideoInfo || type.formattype == FORMAT_MPEGVideo)
        parameters->bit_rate = reinterpret_cast<const VIDEOINFOHEADER*>(block)->dwBitRate;
    return true;
}

bool ToAudioParameters(const AM_MEDIA_TYPE& type, AVCodecParameters* parameters)
{
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(type);
    if (!wave || wave->nChannels == 0 || wave->nChannels > 64 || wave->nSamplesPerSec == 0)
        return false;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->sample_rate = int(wave->nSamplesPerSec);
    av_channel_layout_uninit(&parameters->ch_layout);
    av_channel_layout_default(&parameters->ch_layout, wave->nChannels);
    parameters->block_align = wave->nBlockAlign;
    parameters->bit_rate = int64_t(wave->nAvgBytesPerSec) * 8;
    parameters->bits_per_coded_sample = wave->wBitsPerSample;

    DWORD tag = wave->wFormatTag;
    size_t fixed = sizeof(WAVEFORMATEX);
    if (tag == WAVE_FORMAT_EXTENSIBLE && type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE))
    {
        const auto* extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wave);
        tag = FOURCCMap::IsFourCC(extensible->SubFormat) ? extensible->SubFormat.Data1 : 0;
        fixed = sizeof(WAVEFORMATEXTENSIBLE);
    }

    AVCodecID codec = AV_CODEC_ID_NONE;
    if (const AVSampleFormat pcm = UMediaFormats::PcmSampleFormatOf(type); pcm != AV_SAMPLE_FMT_NONE)
    {
        const bool floating = tag == WAVE_FORMAT_IEEE_FLOAT;
        switch (wave->wBitsPerSample)
        {
            case 8:
                codec = AV_CODEC_ID_PCM_U8;
                break;
            case 16:
                codec = AV_CODEC_ID_PCM_S16LE;
                break;
            case 24:
                codec = AV_CODEC_ID_PCM_S24LE;
                break;
            case 32:
                codec = floating ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_PCM_S32LE;
                break;
            case 64:
                codec = AV_CODEC_ID_PCM_F64LE;
                break;
            default:
                return false;
        }
        parameters->codec_id = codec;
        return true;
    }
    if (const SCodecRow* row = RowOfSubtype(type.majortype, type.subtype))
    {
        codec = row->codec;
        if (codec == AV_CODEC_ID_MP2 && type.cbFormat >= sizeof(MPEG1WAVEFORMAT))
        {
            const WORD layer = reinterpret_cast<const MPEG1WAVEFORMAT*>(wave)->fwHeadLayer;
            codec = layer == ACM_MPEG_LAYER1   ? AV_CODEC_ID_MP1
                    : layer == ACM_MPEG_LAYER3 ? AV_CODEC_ID_MP3
                                               : AV_CODEC_ID_MP2;
        }
    }
    else if (const SCodecRow* tagged = RowOfTag(type.majortype, tag))
        codec = tagged->codec;
    else
        codec = RiffCodec(false, tag);
    if (codec == AV_CODEC_ID_NONE)
        return false;
    parameters->codec_id = codec;
    parameters->codec_tag = tag;

    // The MPEG wave formats' further fields describe the stream; they are no codec data.
    if (tag == WAVE_FORMAT_MPEG || tag == WAVE_FORMAT_MPEGLAYER3 || codec == AV_CODEC_ID_MP1 ||
        codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP3)
        return true;
    const size_t extra =
        sizeof(WAVEFORMATEX) + wave->cbSize > fixed ? sizeof(WAVEFORMATEX) + wave->cbSize - fixed : 0;
    const size_t held = type.cbFormat > fixed ? type.cbFormat - fixed : 0;
    return CopyExtraData(reinterpret_cast<const BYTE*>(wave) + fixed, std::min(extra, held), parameters);
}

bool FromVideoParameters(const AVCodecParameters* parameters, AVRational frameRate, CMediaType* type)
{
    const LONG width = parameters->width, height = parameters->height;
    if (width <= 0 || height <= 0)
        return false;
    const REFERENCE_TIME duration = RoundedFrameDuration(frameRate);

    if (parameters->codec_id == AV_CODEC_ID_RAWVIDEO)
    {
        const SVideoFormat* raw = nullptr;
        if (parameters->codec_tag)
            raw = UMediaFormats::VideoFormatOf(FOURCCMap(parameters->codec_tag));
        else if (parameters->format != AV_PIX_FMT_NONE)
            raw = UMediaFormats::VideoFormatOf(AVPixelFormat(parameters->format));
        else
            raw = parameters->bits_per_coded_sample == 24   ? &kRgb24
                  : parameters->bits_per_coded_sample == 32 ? &kRgb32
                  : parameters->bits_per_coded_sample == 16 ? &kRgb555
                                                            : nullptr;
        if (!raw)
            return false;
        // FFmpeg gives plain RGB rows as running from the top unless the demuxer marks the stream's codec
        // data with a trailing "BottomUp" (the AVI demuxer's mark for a positive height); a picture from
        // the top says so with a negative height, its bytes as they are.
        static constexpr char kBottomUp[] = "BottomUp";
        const bool bottomUp =
            parameters->extradata && parameters->extradata_size >= int(sizeof kBottomUp) &&
            std::memcmp(parameters->extradata + parameters->extradata_size - sizeof kBottomUp, kBottomUp,
                        sizeof kBottomUp) == 0;
        const bool fromTop = raw->rgb && parameters->codec_tag == BI_RGB && !bottomUp;
        return UMediaFormats::MakeVideoType(*raw, width, fromTop ? -height : height, duration,
                                            AVRational{0, 1}, 0, false, type);
    }

    ResetType(type);
    type->SetType(&MEDIATYPE_Video);
    type->SetTemporalCompression(TRUE);
    type->SetVariableSize();
    const uint8_t* extra = parameters->extradata;
    const size_t extraSize = extra ? size_t(parameters->extradata_size) : 0;

    if (parameters->codec_id == AV_CODEC_ID_MPEG1VIDEO || parameters->codec_id == AV_CODEC_ID_MPEG2VIDEO)
    {
        const bool mpeg2 = parameters->codec_id == AV_CODEC_ID_MPEG2VIDEO;
        const size_t fixed =
            mpeg2 ? offsetof(MPEG2VIDEOINFO, dwSequenceHeader) : offsetof(MPEG1VIDEOINFO, bSequenceHeader);
        BYTE* block = type->AllocFormatBuffer(
            ULONG(std::max(fixed + extraSize, mpeg2 ? sizeof(MPEG2VIDEOINFO) : sizeof(MPEG1VIDEOINFO))));
        if (!block)
            return false;
        std::memset(block, 0, type->FormatLength());
        BITMAPINFOHEADER* header;
        if (mpeg2)
        {
            auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(block);
            info->hdr.AvgTimePerFrame = duration;
            info->hdr.dwBitRate = DWORD(std::max<int64_t>(parameters->bit_rate, 0));
            const AVRational aspect =
                UMediaFormats::PictureAspect(int(width), int(height), parameters->sample_aspect_ratio);
            info->hdr.dwPictAspectRatioX = DWORD(aspect.num);
            info->hdr.dwPictAspectRatioY = DWORD(aspect.den);
            if (parameters->field_order == AV_FIELD_TT || parameters->field_order == AV_FIELD_TB)
                info->hdr.dwInterlaceFlags = AMINTERLACE_IsInterlaced | AMINTERLACE_Field1First;
            else if (parameters->field_order == AV_FIELD_BB || parameters->field_order == AV_FIELD_BT)
                info->hdr.dwInterlaceFlags = AMINTERLACE_IsInterlaced;
            info->cbSequenceHeader = DWORD(extraSize);
            header = &info->hdr.bmiHeader;
        }
        else
        {
            auto* info = reinterpret_cast<MPEG1VIDEOINFO*>(block);
            info->hdr.AvgTimePerFrame = duration;
            info->hdr.dwBitRate = DWORD(std::max<int64_t>(parameters->bit_rate, 0));
            info->cbSequenceHeader = DWORD(extraSize);
            header = &info->hdr.bmiHeader;
        }
        if (extraSize)
            std::memcpy(block + fixed, extra, extraSize);
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = width;
        header->biHeight = height;
        header->biPlanes = 1;
        header->biBitCount = 12;
        type->SetSubtype(mpeg2 ? &MEDIASUBTYPE_MPEG2_VIDEO : &MEDIASUBTYPE_MPEG1Payload);
        type->SetFormatType(mpeg2 ? &FORMAT_MPEG2Video : &FORMAT_MPEGVideo);
        return true;
    }

    DWORD tag = parameters->codec_tag;
    if (!tag)
    {
        const SCodecRow* row = RowOfCodec(parameters->codec_id);
        tag = row && !row->subtype ? row->tag : RiffTag(true, parameters->codec_id);
    }
    if (!tag)
        return false;
    // Pixels that are not square, or interlaced pictures, need the VIDEOINFOHEADER2 block to say so.
    const AVRational sample = parameters->sample_aspect_ratio;
    const bool interlaced =
        parameters->field_order != AV_FIELD_UNKNOWN && parameters->field_order != AV_FIELD_PROGRESSIVE;
    const bool info2 = (sample.num > 0 && sample.den > 0 && sample.num != sample.den) || interlaced;
    const size_t fixed = info2 ? sizeof(VIDEOINFOHEADER2) : sizeof(VIDEOINFOHEADER);
    BYTE* block = type->AllocFormatBuffer(ULONG(fixed + extraSize));
    if (!block)
        return false;
    std::memset(block, 0, type->FormatLength());
    BITMAPINFOHEADER* header;
    if (info2)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER2*>(block);
        info->AvgTimePerFrame = duration;
        info->dwBitRate = DWORD(std::clamp<int64_t>(parameters->bit_rate, 0, 0xFFFFFFFF));
        const AVRational aspect = UMediaFormats::PictureAspect(int(width), int(height), sample);
        info->dwPictAspectRatioX = DWORD(aspect.num);
        info->dwPictAspectRatioY = DWORD(aspect.den);
        if (parameters->field_order == AV_FIELD_TT || parameters->field_order == AV_FIELD_TB)
            info->dwInterlaceFlags = AMINTERLACE_IsInterlaced | AMINTERLACE_Field1First;
        else if (interlaced)
            info->dwInterlaceFlags = AMINTERLACE_IsInterlaced;
        header = &info->bmiHeader;
    }
    else
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(block);
        info->AvgTimePerFrame = duration;
        info->dwBitRate = DWORD(std::clamp<int64_t>(parameters->bit_rate, 0, 0xFFFFFFFF));
        header = &info->bmiHeader;
    }
    header->biSize = DWORD(sizeof(BITMAPINFOHEADER) + extraSize);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = WORD(parameters->bits_per_coded_sample ? parameters->bits_per_coded_sample : 24);
    header->biCompression = tag;
    header->biSizeImage = DWORD(width * height * 3);
    if (extraSize)
        std::memcpy(block + fixed, extra, extraSize);
    const FOURCCMap subtype(tag);
    type->SetSubtype(&subtype);
    type->SetFormatType(info2 ? &FORMAT_VideoInfo2 : &FORMAT_VideoInfo);
    return true;
}

bool FromAudioParameters(const AVCodecParameters* parameters, CMediaType* type)
{
    const int channels = parameters->ch_layout.nb_channels;
    if (channels <= 0 || channels > 64 || parameters->sample_rate <= 0)
        return false;
    switch (parameters->codec_id)
    {
        case AV_CODEC_ID_PCM_U8:
            return UMediaFormats::MakePcmType(DWORD(parameters->sample_rate), WORD(channels), 8, type);
        case AV_CODEC_ID_PCM_S16LE:
            return UMediaFormats::MakePcmType(DWORD(parameters->sample_rate), WORD(channels), 16, type);
        case AV_CODEC_ID_PCM_S24LE:
            return UMediaFormats::MakePcmType(DWORD(parameters->sample_rate), WORD(channels), 24, type);
        case AV_CODEC_ID_PCM_S32LE:
            return UMediaFormats::MakePcmType(DWORD(parameters->sample_rate), WORD(channels), 32, type);
        default:
            break;
    }

    const SCodecRow* row = RowOfCodec(parameters->codec_id);
    DWORD tag = row ? row->tag : 0;
    if (!row)
        tag = parameters->codec_tag ? parameters->codec_tag : RiffTag(false, parameters->codec_id);
    if (parameters->codec_id == AV_CODEC_ID_PCM_F32LE || parameters->codec_id == AV_CODEC_ID_PCM_F64LE)
        tag = WAVE_FORMAT_IEEE_FLOAT;
    if (!tag && !(row && row->subtype))
        return false;

    const bool mpeg = parameters->codec_id == AV_CODEC_ID_MP1 || parameters->codec_id == AV_CODEC_ID_MP2;
    const bool mp3 = parameters->codec_id == AV_CODEC_ID_MP3;
    const size_t extraSize = mpeg || mp3 || !parameters->extradata ? 0 : size_t(parameters->extradata_size);
    const size_t fixed = mpeg  ? sizeof(MPEG1WAVEFORMAT)
                         : mp3 ? sizeof(MPEGLAYER3WAVEFORMAT)
                               : sizeof(WAVEFORMATEX);
    if (extraSize > 0xFFFF - fixed)
        return false;

    ResetType(type);
    type->SetType(&MEDIATYPE_Audio);
    BYTE* block = type->AllocFormatBuffer(ULONG(fixed + extraSize));
    if (!block)
        return false;
    std::memset(block, 0, type->FormatLength());
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(block);
    wave->wFormatTag = WORD(tag);
    wave->nChannels = WORD(channels);
    wave->nSamplesPerSec = DWORD(parameters->sample_rate);
    wave->nAvgBytesPerSec = DWORD(std::clamp<int64_t>(parameters->bit_rate / 8, 0, 0xFFFFFFFF));
    wave->nBlockAlign = WORD(parameters->block_align > 0 ? parameters->block_align : 1);
    wave->wBitsPerSample = WORD(parameters->bits_per_coded_sample);
    wave->cbSize = WORD(fixed + extraSize - sizeof(WAVEFORMATEX));
    if (mpeg)
    {
        auto* layer = reinterpret_cast<MPEG1WAVEFORMAT*>(block);
        layer->fwHeadLayer = parameters->codec_id == AV_CODEC_ID_MP1 ? ACM_MPEG_LAYER1 : ACM_MPEG_LAYER2;
        layer->dwHeadBitrate = DWORD(std::max<int64_t>(parameters->bit_rate, 0));
    }
    else if (mp3)
    {
        auto* layer = reinterpret_cast<MPEGLAYER3WAVEFORMAT*>(block);
        layer->wID = 1; // MPEGLAYER3_ID_MPEG
        layer->nBlockSize = wave->nBlockAlign;
        layer->nFramesPerBlock = 1;
    }
    else if (extraSize)
        std::memcpy(block + fixed, parameters->extradata, extraSize);

    if (row && row->subtype)
        type->SetSubtype(row->subtype);
    else
    {
        const FOURCCMap subtype(tag);
        type->SetSubtype(&subtype);
    }
    type->SetFormatType(&FORMAT_WaveFormatEx);
    type->SetVariableSize();
    type->SetTemporalCompression(FALSE);
    return true;
}

} // namespace

const SVideoFormat* const UMediaFormats::kDecoderOutputs[] = {&kYuy2,  &kYv12,   &kUyvy,  &kRgb24,
                                                              &kRgb32, &kRgb565, &kRgb555};
const int UMediaFormats::kDecoderOutputCount = int(std::size(kDecoderOutputs));

const SVideoFormat* UMediaFormats::VideoFormatOf(const GUID& subtype)
{
    for (const SVideoFormat* format : kVideoFormats)
        if (*format->subtype == subtype)
            return format;
    return nullptr;
}

const SVideoFormat* UMediaFormats::VideoFormatOf(AVPixelFormat pixels)
{
    for (const SVideoFormat* format : kVideoFormats)
        if (format->pixels == pixels && !format->swapChroma && format != &kArgb32)
            return format;
    return nullptr;
}

const SVideoFormat* UMediaFormats::VideoFormatOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video)
        return nullptr;
    if (const SVideoFormat* format = VideoFormatOf(type.subtype))
        return format;
    // A bitmap header with an uncompressed RGB layout under another subtype (the FourCC of BI_RGB).
    const BITMAPINFOHEADER* header = BitmapHeaderOf(type);
    if (!header || header->biCompression != BI_RGB)
        return nullptr;
    switch (header->biBitCount)
    {
        case 16:
            return &kRgb555;
        case 24:
            return &kRgb24;
        case 32:
            return &kRgb32;
        default:
            return nullptr;
    }
}

const BITMAPINFOHEADER* UMediaFormats::BitmapHeaderOf(const AM_MEDIA_TYPE& type)
{
    if (!type.pbFormat)
        return nullptr;
    size_t offset;
    if (type.formattype == FORMAT_VideoInfo || type.formattype == FORMAT_MPEGVideo)
        offset = offsetof(VIDEOINFOHEADER, bmiHeader);
    else if (type.formattype == FORMAT_VideoInfo2 || type.formattype == FORMAT_MPEG2Video)
        offset = offsetof(VIDEOINFOHEADER2, bmiHeader);
    else
        return nullptr;
    if (type.cbFormat < offset + sizeof(BITMAPINFOHEADER))
        return nullptr;
    return reinterpret_cast<const BITMAPINFOHEADER*>(type.pbFormat + offset);
}

REFERENCE_TIME UMediaFormats::FrameDurationOf(const AM_MEDIA_TYPE& type)
{
    if (!BitmapHeaderOf(type))
        return 0;
    if (type.formattype == FORMAT_VideoInfo2 || type.formattype == FORMAT_MPEG2Video)
        return reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->AvgTimePerFrame;
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
}

const WAVEFORMATEX* UMediaFormats::WaveFormatOf(const AM_MEDIA_TYPE& type)
{
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}

AVSampleFormat UMediaFormats::PcmSampleFormatOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Audio)
        return AV_SAMPLE_FMT_NONE;
    const WAVEFORMATEX* wave = WaveFormatOf(type);
    if (!wave)
        return AV_SAMPLE_FMT_NONE;
    DWORD tag = wave->wFormatTag;
    if (tag == WAVE_FORMAT_EXTENSIBLE && type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE))
    {
        const GUID& sub = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wave)->SubFormat;
        tag = FOURCCMap::IsFourCC(sub) ? sub.Data1 : 0;
    }
    const bool pcmSubtype = type.subtype == MEDIASUBTYPE_PCM || type.subtype == MEDIASUBTYPE_IEEE_FLOAT ||
                            type.subtype == GUID_NULL;
    if (!pcmSubtype || wave->nChannels == 0 ||
        wave->nBlockAlign != wave->nChannels * wave->wBitsPerSample / 8)
        return AV_SAMPLE_FMT_NONE;
    if (tag == WAVE_FORMAT_PCM)
    {
        switch (wave->wBitsPerSample)
        {
            case 8:
                return AV_SAMPLE_FMT_U8;
            case 16:
                return AV_SAMPLE_FMT_S16;
            case 24:
                return AV_SAMPLE_FMT_S32; // decoded into 32-bit samples
            case 32:
                return AV_SAMPLE_FMT_S32;
            default:
                return AV_SAMPLE_FMT_NONE;
        }
    }
    if (tag == WAVE_FORMAT_IEEE_FLOAT)
        return wave->wBitsPerSample == 32   ? AV_SAMPLE_FMT_FLT
               : wave->wBitsPerSample == 64 ? AV_SAMPLE_FMT_DBL
                                            : AV_SAMPLE_FMT_NONE;
    return AV_SAMPLE_FMT_NONE;
}

bool UMediaFormats::ToCodecParameters(const AM_MEDIA_TYPE& type, AVCodecParameters* parameters)
{
    if (type.majortype == MEDIATYPE_Video)
        return ToVideoParameters(type, parameters);
    if (type.majortype == MEDIATYPE_Audio)
        return ToAudioParameters(type, parameters);
    return false;
}

bool UMediaFormats::FromCodecParameters(const AVCodecParameters* parameters, AVRational frameRate,
                                        CMediaType* type)
{
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO)
        return FromVideoParameters(parameters, frameRate, type);
    if (parameters->codec_type == AVMEDIA_TYPE_AUDIO)
        return FromAudioParameters(parameters, type);
    return false;
}

LONG UMediaFormats::PictureSize(const SVideoFormat& format, LONG width, LONG height)
{
    const LONG rows = std::abs(height);
    if (format.rgb)
        return LONG(WIDTHBYTES(DWORD(width) * format.bits)) * rows;
    switch (format.pixels)
    {
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_NV12:
            return width * rows + 2 * (width / 2) * (rows / 2);
        case AV_PIX_FMT_YUV410P:
            return width * rows + 2 * (width / 4) * (rows / 4);
        default:
            return width * rows * format.bits / 8;
    }
}

void UMediaFormats::PictureLayout(const SVideoFormat& format, LONG width, LONG height, BYTE* buffer,
                                  SPictureLayout* layout)
{
    *layout = SPictureLayout();
    const LONG rows = std::abs(height);
    if (format.rgb)
    {
        const int stride = int(WIDTHBYTES(DWORD(width) * format.bits));
        if (height > 0)
        {
            layout->data[0] = buffer + size_t(stride) * size_t(rows - 1);
            layout->linesize[0] = -stride;
        }
        else
        {
            layout->data[0] = buffer;
            layout->linesize[0] = stride;
        }
        return;
    }
    layout->data[0] = buffer;
    switch (format.pixels)
    {
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_YUV410P:
        {
            const int divisor = format.pixels == AV_PIX_FMT_YUV420P ? 2 : 4;
            const size_t luma = size_t(width) * size_t(rows);
            const size_t chroma = size_t(width / divisor) * size_t(rows / divisor);
            layout->linesize[0] = int(width);
            layout->linesize[1] = layout->linesize[2] = int(width / divisor);
            BYTE* first = buffer + luma;
            BYTE* second = first + chroma;
            layout->data[1] = format.swapChroma ? second : first; // U
            layout->data[2] = format.swapChroma ? first : second; // V
            break;
        }
        case AV_PIX_FMT_NV12:
            layout->linesize[0] = layout->linesize[1] = int(width);
            layout->data[1] = buffer + size_t(width) * size_t(rows);
            break;
        default:
            layout->linesize[0] = int(width * format.bits / 8);
            break;
    }
}

AVRational UMediaFormats::PictureAspect(int width, int height, AVRational sampleAspect)
{
    AVRational aspect{0, 1};
    if (width <= 0 || height <= 0)
        return aspect;
    int64_t num = width, den = height;
    if (sampleAspect.num > 0 && sampleAspect.den > 0)
    {
        num *= sampleAspect.num;
        den *= sampleAspect.den;
    }
    av_reduce(&aspect.num, &aspect.den, num, den, 1 << 16);
    return aspect;
}

bool UMediaFormats::MakeVideoType(const SVideoFormat& format, LONG width, LONG height,
                                  REFERENCE_TIME duration, AVRational pictureAspect, DWORD interlaceFlags,
                                  bool info2, CMediaType* type)
{
    if (width <= 0 || height == 0 || width % format.widthAlign || std::abs(height) % format.heightAlign)
        return false;
    // Only RGB pictures say their orientation; YUV pictures run from the top.
    if (!format.rgb)
        height = std::abs(height);
    const LONG size = PictureSize(format, width, height);
    const size_t length = info2 ? sizeof(VIDEOINFOHEADER2) + SIZE_MASKS : sizeof(VIDEOINFO);

    ResetType(type);
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(format.subtype);
    type->SetFormatType(info2 ? &FORMAT_VideoInfo2 : &FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    type->SetSampleSize(ULONG(size));
    BYTE* block = type->AllocFormatBuffer(ULONG(length));
    if (!block)
        return false;
    std::memset(block, 0, length);

    const RECT whole = {0, 0, width, std::abs(height)};
    const DWORD bitRate =
        duration > 0 ? DWORD(std::min<LONGLONG>(LONGLONG(size) * 8 * UNITS / duration, 0xFFFFFFFF)) : 0;
    BITMAPINFOHEADER* header;
    if (info2)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER2*>(block);
        info->rcSource = info->rcTarget = whole;
        info->AvgTimePerFrame = duration;
        info->dwBitRate = bitRate;
        info->dwInterlaceFlags = interlaceFlags;
        const AVRational aspect =
            pictureAspect.num > 0 ? pictureAspect : PictureAspect(int(width), int(std::abs(height)), {1, 1});
        info->dwPictAspectRatioX = DWORD(aspect.num);
        info->dwPictAspectRatioY = DWORD(aspect.den);
        header = &info->bmiHeader;
    }
    else
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(block);
        info->rcSource = info->rcTarget = whole;
        info->AvgTimePerFrame = duration;
        info->dwBitRate = bitRate;
        header = &info->bmiHeader;
    }
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = format.bits;
    header->biCompression = format.compression;
    header->biSizeImage = DWORD(size);
    if (format.compression == BI_BITFIELDS)
        std::memcpy(reinterpret_cast<BYTE*>(header) + sizeof(BITMAPINFOHEADER), format.masks, SIZE_MASKS);
    return true;
}

bool UMediaFormats::MakePcmType(DWORD rate, WORD channels, WORD bits, CMediaType* type)
{
    if (rate == 0 || channels == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
    ResetType(type);
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    type->SetTemporalCompression(FALSE);
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(type->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!wave)
        return false;
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = channels;
    wave->nSamplesPerSec = rate;
    wave->nBlockAlign = WORD(channels * bits / 8);
    wave->nAvgBytesPerSec = rate * wave->nBlockAlign;
    wave->wBitsPerSample = bits;
    wave->cbSize = 0;
    type->SetSampleSize(wave->nBlockAlign);
    return true;
}
