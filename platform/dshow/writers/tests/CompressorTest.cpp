// The compressor categories: the codecs FFmpeg encodes here under the names Windows gives them, and for
// every one a graph that writes a file ffprobe reads back with the codec, size, rate and length given.

#include "../../filters/tests/MediaProbe.h"
#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"
#include "dshow/dshow.h"
#include "ui/CommCtrl.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"
#include "WritingGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{

const REFERENCE_TIME kFrame = 400000; // 25 per second

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// (friendly name, display name) of every compressor of the category, in order.
std::vector<std::pair<std::string, std::string>> Compressors(REFCLSID category)
{
    std::vector<std::pair<std::string, std::string>> list;
    ICreateDevEnum* devices = nullptr;
    CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                     reinterpret_cast<void**>(&devices));
    IEnumMoniker* monikers = nullptr;
    devices->CreateClassEnumerator(category, &monikers, 0);
    devices->Release();
    IMoniker* moniker = nullptr;
    ULONG fetched = 0;
    while (monikers && monikers->Next(1, &moniker, &fetched) == S_OK && fetched == 1)
    {
        LPOLESTR display = nullptr;
        IPropertyBag* bag = nullptr;
        VARIANT name;
        VariantInit(&name);
        moniker->GetDisplayName(nullptr, nullptr, &display);
        moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag));
        bag->Read(u"FriendlyName", &name, nullptr);
        list.push_back({Narrow(name.bstrVal), Narrow(display)});
        VariantClear(&name);
        bag->Release();
        CoTaskMemFree(display);
        moniker->Release();
    }
    if (monikers)
        monikers->Release();
    return list;
}

using CompressorTest = CWritingTest;

TEST_F(CompressorTest, TheCategoriesListTheCodecsOfThisMachineUnderWindowsNames)
{
    const std::string video = "@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\";
    const std::string videoFilter = "@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\";
    const std::vector<std::pair<std::string, std::string>> expectedVideo = {
        {"Microsoft Video 1", video + "msvc"},
        {"Cinepak Codec by Radius", video + "cvid"},
        {"Microsoft MPEG-4 Video Codec V3", video + "mp43"},
        {"DivX MPEG-4 Codec", video + "divx"},
        {"Windows Media Video V7", video + "wmv1"},
        {"Windows Media Video V8", video + "wmv2"},
        {"MJPEG Compressor", videoFilter + "MJPEG Compressor"},
        {"DV Video Encoder", videoFilter + "DV Video Encoder"},
        {"MPEG-1 Video Encoder", videoFilter + "MPEG-1 Video Encoder"},
    };
    EXPECT_EQ(Compressors(CLSID_VideoCompressorCategory), expectedVideo);

    const std::string audio = "@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\";
    const std::vector<std::pair<std::string, std::string>> expectedAudio = {
        {"PCM", audio + "1PCM"},
        {"Microsoft ADPCM", audio + "2Microsoft ADPCM"},
        {"CCITT A-Law", audio + "6CCITT A-Law"},
        {"CCITT u-Law", audio + "7CCITT u-Law"},
        {"IMA ADPCM", audio + "17IMA ADPCM"},
        {"GSM 6.10", audio + "49GSM 6.10"},
        {"MPEG Layer-2", audio + "80MPEG Layer-2"},
        {"MPEG Layer-3", audio + "85MPEG Layer-3"},
        {"Windows Media Audio V2", audio + "353Windows Media Audio V2"},
        {"AC-3 ACM Codec", audio + "8192AC-3 ACM Codec"},
        {"Vorbis Encoder", "@device:sw:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\Vorbis Encoder"},
    };
    EXPECT_EQ(Compressors(CLSID_AudioCompressorCategory), expectedAudio);
}

// The mean difference of the colours of a source picture (bottom-up 32-bit RGB) and a decoded one
// (top-down): 0 for the same picture, about 100 for unrelated ones.
double PictureDifference(const std::vector<BYTE>& source, const std::vector<unsigned char>& decoded,
                         LONG width, LONG height)
{
    if (decoded.size() != source.size())
        return 255.0;
    double sum = 0;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(source[size_t(((height - 1 - y) * width + x) * 4 + c)]) -
                                int(decoded[size_t((y * width + x) * 4 + c)]));
    return sum / (double(width) * height * 3);
}

struct SVideoCase
{
    const char16_t* compressor;
    const char* codec; // as ffprobe names it
    LONG width;
    LONG height;
    REFERENCE_TIME frame;
    int frames;
};

class VideoCompressorTest : public CompressorTest, public ::testing::WithParamInterface<SVideoCase>
{
};

TEST_P(VideoCompressorTest, WritesAnAviThatReadsBack)
{
    const SVideoCase& row = GetParam();
    const std::string path = Path("out.avi");
    {
        CWritingGraph graph;
        IPin* source = graph.AddSource(u"Video", PatternType(row.width, row.height, row.frame),
                                       PatternFrames(row.width, row.height, row.frames, row.frame));
        IBaseFilter* compressor = CreateCompressor(CLSID_VideoCompressorCategory, row.compressor);
        ASSERT_NE(compressor, nullptr);
        IBaseFilter* mux = CreateFilter(CLSID_AviDest);
        ASSERT_EQ(graph.Add(compressor, u"Encoder"), S_OK);
        ASSERT_EQ(graph.Add(mux, u"Avi Mux"), S_OK);
        IBaseFilter* writer = graph.AddFileWriter(CLSID_FileWriter, path);
        ASSERT_EQ(graph.Connect(source, compressor), S_OK);
        IPin* compressed = PinOf(compressor, PINDIR_OUTPUT);
        ASSERT_EQ(graph.Connect(compressed, mux), S_OK);
        IPin* muxed = PinOf(mux, PINDIR_OUTPUT);
        ASSERT_EQ(graph.Connect(muxed, writer), S_OK);
        ASSERT_EQ(graph.Run(20000), S_OK);

        // The mux has written the whole stream: its position is the end of the last picture.
        IMediaSeeking* seeking = nullptr;
        ASSERT_EQ(mux->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
        LONGLONG position = 0;
        EXPECT_EQ(seeking->GetCurrentPosition(&position), S_OK);
        EXPECT_EQ(position, row.frames * row.frame);
        seeking->Release();
        compressed->Release();
        muxed->Release();
        compressor->Release();
        mux->Release();
    }
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed));
    const SProbedStream* video = probed.First("video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->codec, row.codec);
    EXPECT_EQ(video->width, row.width);
    EXPECT_EQ(video->height, row.height);
    EXPECT_EQ(video->frames, row.frames);
    // The pictures are the ones that went in, give or take what the codec loses.
    std::vector<unsigned char> decoded;
    ASSERT_TRUE(DecodeFirstPicture(path, &decoded));
    EXPECT_LT(PictureDifference(PatternFrames(row.width, row.height, 1, row.frame)[0].data, decoded,
                                row.width, row.height),
              20.0);
    EXPECT_NEAR(probed.duration, double(row.frames * row.frame) / UNITS, 0.002);
    // Every picture on its frame (MPEG-1's decoder leaves one picture of an AVI file without a time).
    EXPECT_GE(video->frameTimes.size(), size_t(row.frames - 1));
    for (double time : video->frameTimes)
    {
        const double frames = time * UNITS / double(row.frame);
        EXPECT_NEAR(frames, std::round(frames), 0.05) << time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCodec, VideoCompressorTest,
    ::testing::Values(SVideoCase{u"Microsoft Video 1", "msvideo1", 176, 144, kFrame, 6},
                      SVideoCase{u"Cinepak Codec by Radius", "cinepak", 176, 144, kFrame, 6},
                      SVideoCase{u"Microsoft MPEG-4 Video Codec V3", "msmpeg4v3", 176, 144, kFrame, 6},
                      SVideoCase{u"DivX MPEG-4 Codec", "mpeg4", 176, 144, kFrame, 6},
                      SVideoCase{u"Windows Media Video V7", "wmv1", 176, 144, kFrame, 6},
                      SVideoCase{u"Windows Media Video V8", "wmv2", 176, 144, kFrame, 6},
                      SVideoCase{u"MJPEG Compressor", "mjpeg", 175, 143, kFrame, 6},
                      SVideoCase{u"DV Video Encoder", "dvvideo", 720, 480, 333667, 3},
                      SVideoCase{u"MPEG-1 Video Encoder", "mpeg1video", 176, 144, kFrame, 6}),
    [](const ::testing::TestParamInfo<SVideoCase>& info) { return std::string(info.param.codec); });

// A DivX compressor of the category with its two settings interfaces.
struct SSettingsCompressor
{
    SSettingsCompressor()
    {
        filter = CreateCompressor(CLSID_VideoCompressorCategory, u"DivX MPEG-4 Codec");
        filter->QueryInterface(IID_IAMVfwCompressDialogs, reinterpret_cast<void**>(&dialogs));
        IPin* output = PinOf(filter, PINDIR_OUTPUT);
        output->QueryInterface(IID_IAMVideoCompression, reinterpret_cast<void**>(&compression));
        output->Release();
    }
    ~SSettingsCompressor()
    {
        compression->Release();
        dialogs->Release();
        filter->Release();
    }
    IBaseFilter* filter = nullptr;
    IAMVfwCompressDialogs* dialogs = nullptr;
    IAMVideoCompression* compression = nullptr;
};

TEST_F(CompressorTest, TheSettingsDialogSetsQualityAndKeyFrameRate)
{
    SSettingsCompressor divx;
    EXPECT_EQ(divx.dialogs->ShowDialog(VfwCompressDialog_QueryConfig, nullptr), S_OK);
    EXPECT_EQ(divx.dialogs->ShowDialog(VfwCompressDialog_QueryAbout, nullptr), S_OK);
    IBaseFilter* dv = CreateCompressor(CLSID_VideoCompressorCategory, u"DV Video Encoder");
    IAMVfwCompressDialogs* dvDialogs = nullptr;
    ASSERT_EQ(dv->QueryInterface(IID_IAMVfwCompressDialogs, reinterpret_cast<void**>(&dvDialogs)), S_OK);
    EXPECT_EQ(dvDialogs->ShowDialog(VfwCompressDialog_QueryConfig, nullptr),
              S_FALSE); // DV has nothing to set
    dvDialogs->Release();
    dv->Release();

    std::string caption;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            caption = request.caption;
            SendDlgItemMessage(request.dialog, 101, TBM_SETPOS, TRUE, 30);
            SetDlgItemInt(request.dialog, 104, 7, FALSE);
            SendMessage(request.dialog, WM_COMMAND, IDOK, 0);
            answer.result = IDOK;
            return true;
        });
    EXPECT_EQ(divx.dialogs->ShowDialog(VfwCompressDialog_Config, nullptr), S_OK);
    EXPECT_EQ(caption, "DivX MPEG-4 Codec Settings");
    double quality = 0;
    LONG keyFrames = 0;
    EXPECT_EQ(divx.compression->get_Quality(&quality), S_OK);
    EXPECT_DOUBLE_EQ(quality, 0.30);
    EXPECT_EQ(divx.compression->get_KeyFrameRate(&keyFrames), S_OK);
    EXPECT_EQ(keyFrames, 7);

    // Cancelled, nothing changes.
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            SendDlgItemMessage(request.dialog, 101, TBM_SETPOS, TRUE, 90);
            SendMessage(request.dialog, WM_COMMAND, IDCANCEL, 0);
            answer.result = IDCANCEL;
            return true;
        });
    EXPECT_EQ(divx.dialogs->ShowDialog(VfwCompressDialog_Config, nullptr), S_OK);
    EXPECT_EQ(divx.compression->get_Quality(&quality), S_OK);
    EXPECT_DOUBLE_EQ(quality, 0.30);

    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            caption = request.caption;
            answer.result = IDOK;
            return true;
        });
    EXPECT_EQ(divx.dialogs->ShowDialog(VfwCompressDialog_About, nullptr), S_OK);
    EXPECT_EQ(caption, "About DivX MPEG-4 Codec");
    ClearPromptResponder();
}

TEST_F(CompressorTest, TheStateBlobCarriesTheSettingsFromOneCompressorToAnother)
{
    SSettingsCompressor first, second;
    ASSERT_EQ(first.compression->put_Quality(0.25), S_OK);
    ASSERT_EQ(first.compression->put_KeyFrameRate(40), S_OK);
    int size = 0;
    ASSERT_EQ(first.dialogs->GetState(nullptr, &size), S_OK);
    ASSERT_GT(size, 0);
    std::vector<BYTE> state(static_cast<size_t>(size));
    ASSERT_EQ(first.dialogs->GetState(state.data(), &size), S_OK);
    ASSERT_EQ(second.dialogs->SetState(state.data(), size), S_OK);
    double quality = 0;
    LONG keyFrames = 0;
    second.compression->get_Quality(&quality);
    second.compression->get_KeyFrameRate(&keyFrames);
    EXPECT_DOUBLE_EQ(quality, 0.25);
    EXPECT_EQ(keyFrames, 40);

    // Another codec's state, or a damaged one, is refused and changes nothing.
    EXPECT_EQ(second.dialogs->SetState(state.data(), size - 1), E_INVALIDARG);
    state[0] ^= 0xFF;
    EXPECT_EQ(second.dialogs->SetState(state.data(), size), E_INVALIDARG);
    EXPECT_EQ(second.compression->put_Quality(1.5), E_INVALIDARG);
    second.compression->get_Quality(&quality);
    EXPECT_DOUBLE_EQ(quality, 0.25);
}

// The settings reach the encoder: key frames as often as asked, and a lower quality makes less data.
TEST_F(CompressorTest, KeyFrameRateAndQualityShapeTheStream)
{
    auto write = [this](double quality, LONG keyFrames, const std::string& name)
    {
        const std::string path = Path(name);
        CWritingGraph graph;
        IPin* source =
            graph.AddSource(u"Video", PatternType(176, 144, kFrame), PatternFrames(176, 144, 12, kFrame));
        SSettingsCompressor divx;
        EXPECT_EQ(divx.compression->put_Quality(quality), S_OK);
        EXPECT_EQ(divx.compression->put_KeyFrameRate(keyFrames), S_OK);
        IBaseFilter* mux = CreateFilter(CLSID_AviDest);
        graph.Add(divx.filter, u"Encoder");
        graph.Add(mux, u"Avi Mux");
        IBaseFilter* writer = graph.AddFileWriter(CLSID_FileWriter, path);
        EXPECT_EQ(graph.Connect(source, divx.filter), S_OK);
        IPin* compressed = PinOf(divx.filter, PINDIR_OUTPUT);
        IPin* muxed = PinOf(mux, PINDIR_OUTPUT);
        EXPECT_EQ(graph.Connect(compressed, mux), S_OK);
        EXPECT_EQ(graph.Connect(muxed, writer), S_OK);
        EXPECT_EQ(graph.Run(20000), S_OK);
        compressed->Release();
        muxed->Release();
        mux->Release();
        return path;
    };
    const std::string often = write(1.0, 5, "often.avi");
    const std::string coarse = write(0.0, 5, "coarse.avi");
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(often, &probed));
    ASSERT_NE(probed.First("video"), nullptr);
    EXPECT_EQ(probed.First("video")->keyFrameTimes, (std::vector<double>{0.0, 0.2, 0.4}));
    EXPECT_LT(fs::file_size(coarse) * 2, fs::file_size(often));
}

} // namespace
