// Colour formats as media types and bitmap headers, whole video formats rewritten for a colour format,
// and what the media types of a pin say about its video and audio.

#include "GraphFixture.h"

#include "graphkit/DirectShowUtils.h"
#include "graphkit/PinFormats.h"

#include "corekit/ColorPreference.h"
#include "dshow/base/MediaType.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
VIDEOINFOHEADER2 SampleInfo2()
{
    VIDEOINFOHEADER2 info = {};
    info.rcSource = {1, 2, 3, 4};
    info.rcTarget = {0, 0, 720, 576};
    info.dwBitRate = 1000;
    info.dwBitErrorRate = 7;
    info.AvgTimePerFrame = 400000;
    info.dwInterlaceFlags = AMINTERLACE_IsInterlaced;
    info.dwPictAspectRatioX = 16;
    info.dwPictAspectRatioY = 9;
    info.dwControlFlags = 5;
    UDirectShowUtils::FillBitmapInfoHeader(ColorYuy2, 720, 576, false, &info.bmiHeader);
    return info;
}

CMediaType VideoOf(const GUID& formatType, const void* block, ULONG size,
                   const GUID& subtype = MEDIASUBTYPE_RGB24)
{
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&subtype);
    type.SetFormatType(&formatType);
    if (block)
        type.SetFormat(static_cast<const BYTE*>(block), size);
    return type;
}

CMediaType Wave(WORD bits, DWORD rate, WORD channels, const GUID& subtype = MEDIASUBTYPE_PCM)
{
    WAVEFORMATEX wave = {};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = channels;
    wave.nSamplesPerSec = rate;
    wave.wBitsPerSample = bits;
    wave.nBlockAlign = WORD(channels * bits / 8);
    wave.nAvgBytesPerSec = rate * wave.nBlockAlign;
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&wave), sizeof(wave));
    return type;
}

CMediaType Video(DWORD compression, REFERENCE_TIME frameDuration, LONG width = 320, LONG height = -240)
{
    VIDEOINFOHEADER info = {};
    info.AvgTimePerFrame = frameDuration;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biCompression = compression;
    return VideoOf(FORMAT_VideoInfo, &info, sizeof(info));
}

// A source wrapper with one pin offering the types, and the pin's description.
struct SOfferingPin
{
    explicit SOfferingPin(const std::vector<CMediaType>& types)
        : source(&graph, "Source"), pin(&source, "Offer", false)
    {
        EXPECT_TRUE(graph.Create());
        EXPECT_TRUE(source.Create());
        AsTestSource(source.GetFilter())->AddStream(u"Offer", types, {});
    }
    CDirectShowGraph graph;
    CTestSourceFilter source;
    CFilterPin pin;
};
} // namespace

TEST(UDirectShowUtils, EveryColorFormatHasItsSubtypeAndBitmapHeader)
{
    struct SCase
    {
        EColorFormat format;
        GUID subtype;
        WORD bits; // 0: no bitmap description
        DWORD compression;
    };
    const SCase cases[] = {
        {ColorRgb555, MEDIASUBTYPE_RGB555, 16, BI_BITFIELDS},
        {ColorRgb565, MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS},
        {ColorRgb24, MEDIASUBTYPE_RGB24, 24, BI_RGB},
        {ColorRgba32, MEDIASUBTYPE_ARGB32, 32, BI_RGB},
        {ColorRgb32, MEDIASUBTYPE_RGB32, 32, BI_RGB},
        {ColorAyuv, MEDIASUBTYPE_AYUV, 32, MAKEFOURCC('A', 'Y', 'U', 'V')},
        {ColorUyvy, MEDIASUBTYPE_UYVY, 16, MAKEFOURCC('U', 'Y', 'V', 'Y')},
        {ColorY411, MEDIASUBTYPE_Y411, 0, 0},
        {ColorY211, MEDIASUBTYPE_Y211, 0, 0},
        {ColorYuy2, MEDIASUBTYPE_YUY2, 16, MAKEFOURCC('Y', 'U', 'Y', '2')},
        {ColorYvyu, MEDIASUBTYPE_YVYU, 16, MAKEFOURCC('Y', 'V', 'Y', 'U')},
        {ColorIf09, MEDIASUBTYPE_IF09, 0, 0},
        {ColorIyuv, MEDIASUBTYPE_IYUV, 12, MAKEFOURCC('I', 'Y', 'U', 'V')},
        {ColorYv12, MEDIASUBTYPE_YV12, 12, MAKEFOURCC('Y', 'V', '1', '2')},
        {ColorYvu9, MEDIASUBTYPE_YVU9, 9, MAKEFOURCC('Y', 'V', 'U', '9')},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(int(c.format));
        EXPECT_EQ(UDirectShowUtils::GetColorType(c.format), c.subtype);
        CMediaType video(&MEDIATYPE_Video);
        video.SetSubtype(&c.subtype);
        EXPECT_EQ(UDirectShowUtils::GetColorFormat(&video), c.format);
        CMediaType audio(&MEDIATYPE_Audio);
        audio.SetSubtype(&c.subtype);
        EXPECT_EQ(UDirectShowUtils::GetColorFormat(&audio), ColorNone);

        // Top-down asked of every format: only RGB stores a negative height.
        VIDEOINFO info = {};
        EXPECT_EQ(UDirectShowUtils::FillBitmapInfoHeader(c.format, 64, 48, true, &info), c.bits != 0);
        EXPECT_EQ(info.rcTarget.right, 64);
        EXPECT_EQ(info.rcTarget.bottom, 48);
        EXPECT_EQ(info.bmiHeader.biSize, 40u);
        EXPECT_EQ(info.bmiHeader.biPlanes, 1);
        if (c.bits == 0)
            continue;
        EXPECT_EQ(info.bmiHeader.biBitCount, c.bits);
        EXPECT_EQ(info.bmiHeader.biCompression, c.compression);
        EXPECT_EQ(info.bmiHeader.biHeight, IsRgbColor(c.format) ? -48 : 48);
        EXPECT_EQ(info.bmiHeader.biSizeImage, DWORD(64 * 48 * c.bits / 8));
    }
    EXPECT_EQ(UDirectShowUtils::GetColorType(ColorNone), GUID_NULL);
    EXPECT_EQ(UDirectShowUtils::GetColorType(EColorFormat(999)), GUID_NULL);
    EXPECT_EQ(UDirectShowUtils::GetColorFormat(nullptr), ColorNone);

    // RGB24 640 x 480 top-down.
    BITMAPINFOHEADER header = {};
    ASSERT_TRUE(UDirectShowUtils::FillBitmapInfoHeader(ColorRgb24, 640, 480, true, &header));
    EXPECT_EQ(header.biHeight, -480);
    EXPECT_EQ(header.biSizeImage, 921600u);
    // Lines of 24-bit pixels are padded to four bytes.
    ASSERT_TRUE(UDirectShowUtils::FillBitmapInfoHeader(ColorRgb24, 5, 2, false, &header));
    EXPECT_EQ(header.biSizeImage, 32u);

    // The 16-bit RGB masks follow the header.
    VIDEOINFO info = {};
    ASSERT_TRUE(UDirectShowUtils::FillBitmapInfoHeader(ColorRgb565, 8, 8, false, &info));
    EXPECT_EQ(info.dwBitMasks[0], 0xF800u);
    EXPECT_EQ(info.dwBitMasks[1], 0x07E0u);
    EXPECT_EQ(info.dwBitMasks[2], 0x001Fu);
    ASSERT_TRUE(UDirectShowUtils::FillBitmapInfoHeader(ColorRgb555, 8, 8, false, &info));
    EXPECT_EQ(info.dwBitMasks[0], 0x7C00u);
}

TEST(UDirectShowUtils, CopyingThroughTheFirstHeaderLosesThePictureAspect)
{
    const VIDEOINFOHEADER2 original = SampleInfo2();
    VIDEOINFO first;
    std::memset(&first, 0xAB, sizeof(first));
    UDirectShowUtils::CopyVideoInfo(&original, &first);
    EXPECT_EQ(first.rcSource.right, 3);
    EXPECT_EQ(first.rcTarget.bottom, 576);
    EXPECT_EQ(first.dwBitRate, 1000u);
    EXPECT_EQ(first.dwBitErrorRate, 7u);
    EXPECT_EQ(first.AvgTimePerFrame, 400000);
    EXPECT_EQ(std::memcmp(&first.bmiHeader, &original.bmiHeader, 40), 0);

    VIDEOINFOHEADER2 back;
    std::memset(&back, 0xAB, sizeof(back));
    UDirectShowUtils::CopyVideoInfo(&first, &back);
    EXPECT_EQ(back.dwPictAspectRatioX, 0u);
    EXPECT_EQ(back.dwPictAspectRatioY, 0u);
    EXPECT_EQ(back.dwInterlaceFlags, 0u);
    EXPECT_EQ(back.dwCopyProtectFlags, 0u);
    EXPECT_EQ(back.dwControlFlags, 0u);
    EXPECT_EQ(back.dwReserved2, 0u);
    EXPECT_EQ(back.AvgTimePerFrame, 400000);
    EXPECT_EQ(std::memcmp(&back.bmiHeader, &original.bmiHeader, 40), 0);

    UDirectShowUtils::CopyVideoInfo(static_cast<const VIDEOINFO*>(nullptr), &back);
    UDirectShowUtils::CopyVideoInfo(&original, static_cast<VIDEOINFO*>(nullptr));
}

TEST(UDirectShowUtils, VideoTypesAreRewrittenForAColorFormat)
{
    // From the second header to the first: its values kept, the new format's header and samples.
    VIDEOINFOHEADER2 second = SampleInfo2();
    CMediaType type = VideoOf(FORMAT_VideoInfo2, &second, sizeof(second), MEDIASUBTYPE_YUY2);
    UDirectShowUtils::MakeVideoInfo(&type, ColorRgb565, true, 352, 288);
    EXPECT_EQ(*type.FormatType(), FORMAT_VideoInfo);
    EXPECT_EQ(*type.Subtype(), MEDIASUBTYPE_RGB565);
    ASSERT_EQ(type.FormatLength(), 1128u);
    auto* info = reinterpret_cast<VIDEOINFO*>(type.Format());
    EXPECT_EQ(info->AvgTimePerFrame, 400000);
    EXPECT_EQ(info->dwBitRate, 1000u);
    EXPECT_EQ(info->rcTarget.right, 352);
    EXPECT_EQ(info->bmiHeader.biHeight, -288);
    EXPECT_EQ(info->dwBitMasks[0], 0xF800u);
    EXPECT_TRUE(type.IsFixedSize());
    EXPECT_EQ(type.GetSampleSize(), 352u * 288 * 2);

    // Back to the second header, with room for the masks; the picture aspect is gone.
    UDirectShowUtils::MakeVideoInfo2(&type, ColorYv12, false, 352, 288);
    EXPECT_EQ(*type.FormatType(), FORMAT_VideoInfo2);
    EXPECT_EQ(*type.Subtype(), MEDIASUBTYPE_YV12);
    ASSERT_EQ(type.FormatLength(), 124u);
    auto* info2 = reinterpret_cast<VIDEOINFOHEADER2*>(type.Format());
    EXPECT_EQ(info2->dwPictAspectRatioX, 0u);
    EXPECT_EQ(info2->AvgTimePerFrame, 400000);
    EXPECT_EQ(info2->bmiHeader.biCompression, MAKEFOURCC('Y', 'V', '1', '2'));
    EXPECT_EQ(type.GetSampleSize(), 352u * 288 * 3 / 2);

    // A type without a format, and a short first header, grow zeroed blocks.
    CMediaType bare = VideoOf(GUID_NULL, nullptr, 0);
    UDirectShowUtils::MakeVideoInfo(&bare, ColorRgb32, false, 16, 16);
    EXPECT_EQ(*bare.FormatType(), FORMAT_VideoInfo);
    ASSERT_EQ(bare.FormatLength(), 1128u);
    EXPECT_EQ(reinterpret_cast<VIDEOINFO*>(bare.Format())->bmiHeader.biHeight, 16);
    VIDEOINFOHEADER shortHeader = {};
    shortHeader.AvgTimePerFrame = 333667;
    CMediaType grown = VideoOf(FORMAT_VideoInfo, &shortHeader, sizeof(shortHeader));
    UDirectShowUtils::MakeVideoInfo(&grown, ColorRgb555, false, 16, 16);
    ASSERT_EQ(grown.FormatLength(), 1128u);
    EXPECT_EQ(reinterpret_cast<VIDEOINFO*>(grown.Format())->AvgTimePerFrame, 333667);
    // A colour format without a bitmap description gets its subtype and variable samples.
    CMediaType undescribed = VideoOf(GUID_NULL, nullptr, 0);
    UDirectShowUtils::MakeVideoInfo2(&undescribed, ColorY411, false, 16, 16);
    EXPECT_EQ(*undescribed.Subtype(), MEDIASUBTYPE_Y411);
    EXPECT_FALSE(undescribed.IsFixedSize());

    // Another format type is not touched; nor is a block shorter than its header read past its end.
    CMediaType wave = Wave(16, 44100, 2);
    UDirectShowUtils::MakeVideoInfo(&wave, ColorRgb24, false, 16, 16);
    EXPECT_EQ(*wave.FormatType(), FORMAT_WaveFormatEx);
    EXPECT_EQ(*wave.Subtype(), MEDIASUBTYPE_PCM);
    BYTE stub[8] = {};
    CMediaType truncated = VideoOf(FORMAT_VideoInfo2, stub, sizeof(stub));
    UDirectShowUtils::MakeVideoInfo(&truncated, ColorRgb24, false, 16, 16);
    EXPECT_EQ(reinterpret_cast<VIDEOINFO*>(truncated.Format())->bmiHeader.biWidth, 16);
}

TEST(UDirectShowUtils, OutputTypesFollowThePreferenceListsByIndex)
{
    // Each index gives the list's entry, in the header its entry asks for, up to the end of the list.
    for (EColorFormat input : {ColorYuy2, ColorRgb24})
    {
        int index = 0;
        for (;; ++index)
        {
            CMediaType type = Video(BI_RGB, 400000);
            GUID subtype = UDirectShowUtils::GetColorType(input);
            type.SetSubtype(&subtype);
            EColorFormat format = ColorNone;
            bool topDown = false, videoInfo2 = false;
            bool listed =
                UColorPreference::GetPreferedColor(ColorNone, input, index, format, topDown, videoInfo2);
            ASSERT_EQ(UDirectShowUtils::ModifyColorType(index, &type, ColorNone, 64, 32), listed);
            if (!listed)
                break;
            EXPECT_EQ(UDirectShowUtils::GetColorFormat(&type), format);
            EXPECT_EQ(*type.FormatType(), videoInfo2 ? FORMAT_VideoInfo2 : FORMAT_VideoInfo);
            unsigned short width = 0, height = 0;
            UDirectShowUtils::GetVideoSize(&type, width, height);
            EXPECT_EQ(width, 64);
            EXPECT_EQ(height, 32);
        }
        EXPECT_GT(index, 1);
    }
    CMediaType type = Video(BI_RGB, 400000);
    EXPECT_TRUE(UDirectShowUtils::ModifyScreenCaptureColorType(0, &type, 64, 32));
    EXPECT_FALSE(UDirectShowUtils::ModifyScreenCaptureColorType(1000, &type, 64, 32));
    EXPECT_FALSE(UDirectShowUtils::ModifyQuickTimeColorType(1000, &type, ColorNone, 64, 32));
    EXPECT_FALSE(UDirectShowUtils::ModifyColorType(0, nullptr, ColorNone, 64, 32));
}

TEST(UDirectShowUtils, TheVideoSizeIsTheTargetsElseTheBitmaps)
{
    unsigned short width = 1, height = 1;
    CMediaType bitmapOnly = Video(BI_RGB, 400000, 320, -240);
    UDirectShowUtils::GetVideoSize(&bitmapOnly, width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    VIDEOINFOHEADER2 second = SampleInfo2();
    second.rcTarget = {0, 0, 704, 0};
    CMediaType both = VideoOf(FORMAT_VideoInfo2, &second, sizeof(second));
    UDirectShowUtils::GetVideoSize(&both, width, height);
    EXPECT_EQ(width, 704);
    EXPECT_EQ(height, 576);
    CMediaType wave = Wave(16, 44100, 2);
    UDirectShowUtils::GetVideoSize(&wave, width, height);
    EXPECT_EQ(width, 704);
    EXPECT_EQ(height, 576);
}

TEST(PinFormats, VideoFormatsOfAPin)
{
    VIDEOINFOHEADER2 second = SampleInfo2();
    struct SCase
    {
        std::vector<CMediaType> types;
        bool renderable;
        unsigned short width, height;
        double rate, aspect;
    };
    const SCase cases[] = {
        {{Video(MAKEFOURCC('M', 'J', 'P', 'G'), 333667), Video(BI_RGB, 400000)},
         true,
         320,
         240,
         29.97,
         320.0 / 240},
        {{Video(MAKEFOURCC('M', 'J', 'P', 'G'), 400000)}, false, 320, 240, 25, 320.0 / 240},
        {{VideoOf(FORMAT_VideoInfo2, &second, sizeof(second))}, true, 720, 576, 25, 16.0 / 9},
        {{Video(MAKEFOURCC('U', 'Y', 'V', 'Y'), 0, 64, 0)}, true, 64, 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SOfferingPin offer(c.types);
        EXPECT_EQ(HasRenderableVideo(&offer.pin), c.renderable);
        unsigned short width = 0, height = 0;
        double rate = -1, aspect = -1;
        ASSERT_TRUE(GetPinVideoFormat(&offer.pin, width, height, rate, aspect));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_DOUBLE_EQ(rate, c.rate);
        EXPECT_DOUBLE_EQ(aspect, c.aspect);
    }
    for (DWORD compression :
         {DWORD(BI_RGB), DWORD(BI_BITFIELDS), MAKEFOURCC('Y', 'V', '1', '2'), MAKEFOURCC('Y', 'U', 'Y', '2'),
          MAKEFOURCC('Y', 'V', 'Y', 'U'), MAKEFOURCC('U', 'Y', 'V', 'Y')})
        EXPECT_TRUE(IsRenderableCompression(compression));
    EXPECT_FALSE(IsRenderableCompression(MAKEFOURCC('I', 'Y', 'U', 'V')));

    // Audio only, a header cut short, no pin: no video.
    BYTE stub[20] = {};
    SOfferingPin audio({Wave(16, 44100, 2), VideoOf(FORMAT_VideoInfo, stub, sizeof(stub))});
    unsigned short width = 7, height = 7;
    double rate = 7, aspect = 7;
    EXPECT_FALSE(HasRenderableVideo(&audio.pin));
    EXPECT_FALSE(GetPinVideoFormat(&audio.pin, width, height, rate, aspect));
    EXPECT_EQ(width, 7);
    EXPECT_FALSE(GetPinVideoFormat(nullptr, width, height, rate, aspect));
}

TEST(PinFormats, AudioFormatsOfAPin)
{
    // 8-bit and 16-bit versions of a format: the 16-bit one with its own rate and channels.
    SOfferingPin pcm({Wave(8, 22050, 1), Wave(16, 44100, 2), Wave(8, 11025, 1)});
    ULONG rate = 0;
    unsigned short channels = 0, bits = 0;
    ASSERT_TRUE(GetPinAudioFormat(&pcm.pin, rate, channels, bits));
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(channels, 2);
    EXPECT_TRUE(HasPcmAudio(&pcm.pin));
    // Only what exceeds the bits given counts.
    rate = 0;
    bits = 24;
    EXPECT_TRUE(GetPinAudioFormat(&pcm.pin, rate, channels, bits));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(rate, 0u);
    unsigned short most = 0;
    EXPECT_TRUE(GetPinMaxBitsPerSample(&pcm.pin, most));
    EXPECT_EQ(most, 16);
    ASSERT_TRUE(GetPinFirstAudioFormat(&pcm.pin, rate, channels));
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(channels, 1);

    // Not PCM; a video type first; a wave block cut short is not read.
    BYTE stub[6] = {};
    CMediaType cut(&MEDIATYPE_Audio);
    cut.SetSubtype(&MEDIASUBTYPE_PCM);
    cut.SetFormatType(&FORMAT_WaveFormatEx);
    cut.SetFormat(stub, sizeof(stub));
    SOfferingPin other({Video(BI_RGB, 400000), cut, Wave(16, 48000, 6, MEDIASUBTYPE_MP3)});
    EXPECT_FALSE(HasPcmAudio(&other.pin));
    EXPECT_FALSE(GetPinFirstAudioFormat(&other.pin, rate, channels));
    bits = 0;
    ASSERT_TRUE(GetPinAudioFormat(&other.pin, rate, channels, bits));
    EXPECT_EQ(channels, 6);
    SOfferingPin none({Video(BI_RGB, 400000)});
    EXPECT_FALSE(GetPinAudioFormat(&none.pin, rate, channels, bits));
    EXPECT_FALSE(GetPinMaxBitsPerSample(&none.pin, most));
    EXPECT_FALSE(HasPcmAudio(nullptr));
}
