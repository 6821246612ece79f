// The output stages alone, fed from the test clips' splitters or the runtime's test source: the wanted
// sound found at the pin or made by the "Acm Converter", the encoder fallbacks of the video writer, and
// the renderer stages with and without their scaler.

#include "EngineFixture.h"

#include "graphkit/AudioOutputFilter.h"
#include "graphkit/DecoderFilter.h"
#include "graphkit/EncoderFilter.h"
#include "graphkit/FileInputFilters.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/MultiplexerFilter.h"
#include "graphkit/RendererOutputFilter.h"
#include "graphkit/VideoOutputFilter.h"
#include "graphkit/VideoScalerWrapper.h"

#include "filters/effectfilters/effectfilters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// The wave format a connected pin carries.
WAVEFORMATEX ConnectedWave(CFilterPin* pin)
{
    WAVEFORMATEX wave = {};
    AM_MEDIA_TYPE type = {};
    if (pin && pin->GetPin() && SUCCEEDED(pin->GetPin()->ConnectionMediaType(&type)))
    {
        if (type.formattype == FORMAT_WaveFormatEx && type.cbFormat >= sizeof(WAVEFORMATEX) - sizeof(WORD))
            std::memcpy(&wave, type.pbFormat, sizeof(WAVEFORMATEX) - sizeof(WORD));
        FreeMediaType(type);
    }
    return wave;
}

// The stage of a clip, sound only.
std::unique_ptr<CFileInputFilters> Sound(CDirectShowGraph& graph, const char* clip, ESplitterType container)
{
    return std::unique_ptr<CFileInputFilters>(UFiltersUtils::TestFileInputFilters(
        &graph, Clip(clip).c_str(), container, VideoTypeNone, EAudioType(0)));
}

// An AVI sound stage with its encoder made and created.
struct SAviSound
{
    explicit SAviSound(CDirectShowGraph& graph, const std::string& path, EAudioType audio) : stage(&graph)
    {
        stage.SetAudioType(audio);
        stage.SetFilePath(path.c_str());
        EXPECT_TRUE(stage.Create());
    }
    CAviAudioOutputFilter stage;
};

class CRgbOnlyEncoder : public CVideoEncoderFilter
{
public:
    CRgbOnlyEncoder(CDirectShowGraph* graph, const char* name, REFCLSID clsid)
        : CVideoEncoderFilter(graph, name)
    {
        mClassId = clsid;
    }
};

// The AVI video stage with a test encoder in place of the catalogue's.
class CTestEncoderStage : public CAviVideoOutputFilter
{
public:
    CTestEncoderStage(CDirectShowGraph* graph, REFCLSID encoder)
        : CAviVideoOutputFilter(graph), mEncoder(encoder)
    {
    }
    bool MakeFilters() override
    {
        CAviVideoOutputFilter::MakeFilters();
        delete mVideoEncoder;
        mVideoEncoder = new CRgbOnlyEncoder(mGraph, "Test Encoder", mEncoder);
        return true;
    }

private:
    CLSID mEncoder;
};
} // namespace

TEST(OutputStages, TheSoundIsConvertedOnlyWhenThePinDoesNotOfferIt)
{
    CTemporaryHome home;
    const std::string folder = OutputFolder(home);
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    // 44100 Hz stereo 16-bit where 22050 is wanted: the converter makes it.
    auto wav = Sound(graph, "wav-pcm16.wav", SplitterTypeWav);
    ASSERT_NE(wav, nullptr);
    SAviSound pcm(graph, folder + "/pcm.avi", AudioTypePcm);
    // The encoded sound's bitrate is part of what the mux is given.
    pcm.stage.SetBitrate(22050 * 2 * 16);
    ASSERT_TRUE(pcm.stage.Connect(nullptr, wav->GetAudioPin()));
    EXPECT_NE(pcm.stage.GetAcmConverter()->GetInputPin()->GetConnectedPin(), nullptr);
    EXPECT_EQ(ConnectedWave(pcm.stage.GetAudioEncoderPin()).nSamplesPerSec, 22050u);
    EXPECT_EQ(ConnectedWave(pcm.stage.GetMultiplexer()->GetAudioInPin()).wBitsPerSample, 16);
    pcm.stage.Disconnect();
    pcm.stage.Release();

    // The original kept where the encoder takes it: no converter.
    SAviSound original(graph, folder + "/original.avi", AudioTypePcm);
    original.stage.SetUseOriginal(true);
    ASSERT_TRUE(original.stage.Connect(nullptr, wav->GetAudioPin()));
    EXPECT_EQ(original.stage.GetAcmConverter()->GetInputPin()->GetConnectedPin(), nullptr);
    EXPECT_EQ(ConnectedWave(original.stage.GetAudioEncoderPin()).nSamplesPerSec, 44100u);
    original.stage.Disconnect();
    original.stage.Release();
    wav.reset();

    // Wanted bits 0 take the pin's 8 bits as they are.
    auto u8 = Sound(graph, "avi-mjpeg-odd-pcm8.avi", SplitterTypeAvi);
    ASSERT_NE(u8, nullptr);
    SAviSound anyBits(graph, folder + "/bits.avi", AudioTypePcm);
    anyBits.stage.SetChannelCount(1);
    anyBits.stage.SetBitsPerSample(0);
    ASSERT_TRUE(anyBits.stage.Connect(nullptr, u8->GetAudioPin()));
    EXPECT_EQ(anyBits.stage.GetAcmConverter()->GetInputPin()->GetConnectedPin(), nullptr);
    EXPECT_EQ(ConnectedWave(anyBits.stage.GetAudioEncoderPin()).wBitsPerSample, 8);
}

TEST(OutputStages, TheVideoEncoderIsReachedThroughTheRgbConverterOrNotAtAll)
{
    CModuleHome home({"effectfilters"});
    const std::string folder = OutputFolder(home);
    for (const auto& [encoder, connects] :
         {std::pair{CLSID_GraphTestRgbTransform, true}, {CLSID_GraphTestRefusingTransform, false}})
    {
        SCOPED_TRACE(connects);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        CTestSourceFilter source(&graph, "Source");
        ASSERT_TRUE(source.Create());
        CMediaType yuy2 = CTestSource::VideoType(16, 16);
        yuy2.SetSubtype(&MEDIASUBTYPE_YUY2);
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(yuy2.Format());
        info->bmiHeader.biCompression = MAKEFOURCC('Y', 'U', 'Y', '2');
        info->bmiHeader.biBitCount = 16;
        info->bmiHeader.biSizeImage = 16 * 16 * 2;
        AsTestSource(source.GetFilter())
            ->AddStream(u"Output", {yuy2}, CTestSource::NumberedFrames(3, 512, 400000));

        CTestEncoderStage stage(&graph, encoder);
        stage.SetFilePath((folder + "/encoded.avi").c_str());
        stage.SetUseInputSize(true);
        stage.SetUseInputFrameRate(true);
        ASSERT_TRUE(stage.Create());
        EXPECT_EQ(stage.Connect(source.GetOutputPin(), nullptr), connects);
        ASSERT_NE(stage.GetRgbConverter(), nullptr);
        if (connects)
        {
            EXPECT_NE(stage.GetRgbConverter()->GetInputPin()->GetConnectedPin(), nullptr);
            EXPECT_EQ(stage.GetVideoScaler(), nullptr);
        }
        else
        {
            // Every attempt was undone; the filters stay made, released.
            EXPECT_EQ(stage.GetRgbConverter()->GetFilter(), nullptr);
            ASSERT_NE(stage.GetVideoScaler(), nullptr);
            EXPECT_EQ(stage.GetVideoScaler()->GetFilter(), nullptr);
            EXPECT_FALSE(InGraph(graph, "RGB Converter"));
            EXPECT_FALSE(InGraph(graph, "Video Scaler"));
        }
        stage.Disconnect();
        stage.Release();
    }
}

TEST(OutputStages, RenderersShowTheVideoAsDeliveredOrAtTheirOwnSize)
{
    CModuleHome home({"effectfilters"});
    ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    std::unique_ptr<CFileInputFilters> input(UFiltersUtils::TestFileInputFilters(
        &graph, Clip("avi-mjpeg-pcm.avi").c_str(), SplitterTypeAvi, EVideoType(0), EAudioType(0)));
    ASSERT_NE(input, nullptr);

    // Without a size: the renderer takes the decoded video itself.
    CAdjustedRendererOutputFilter asDelivered(&graph);
    ASSERT_TRUE(asDelivered.Create());
    EXPECT_TRUE(InGraph(graph, "Video"));
    EXPECT_TRUE(InGraph(graph, "Audio"));
    ASSERT_TRUE(asDelivered.Connect(input->GetVideoPin(), input->GetAudioPin()));
    EXPECT_EQ(asDelivered.GetPreviewScaler(), nullptr);
    EXPECT_NE(asDelivered.GetAudioRenderer()->GetInputPin()->GetConnectedPin(), nullptr);
    asDelivered.Disconnect();
    asDelivered.Release();

    // With one: through the scaler, set to it once its input is connected.
    CAdjustedRendererOutputFilter sized(&graph);
    sized.SetWidth(176);
    sized.SetHeight(144);
    sized.SetScaling(VideoScalingLetterBox);
    ASSERT_TRUE(sized.Create());
    ASSERT_TRUE(sized.Connect(input->GetVideoPin(), nullptr));
    ASSERT_NE(sized.GetPreviewScaler(), nullptr);
    EXPECT_NE(sized.GetVideoRenderer()->GetInputPin()->GetConnectedPin(), nullptr);
    IVideoSizeSettings* settings =
        graphkit::QueryFor<IVideoSizeSettings>(sized.GetPreviewScaler()->GetFilter());
    ASSERT_NE(settings, nullptr);
    bool autoSize = true;
    WORD width = 0;
    TVideoScaling scaling = VideoScalingScaleToFit;
    settings->GetAutoSize(&autoSize);
    settings->GetWidth(&width);
    settings->GetVideoScaling(&scaling);
    settings->Release();
    EXPECT_FALSE(autoSize);
    EXPECT_EQ(width, 176);
    EXPECT_EQ(scaling, VideoScalingLetterBox);
    sized.Disconnect();
    sized.Release();
    EXPECT_FALSE(InGraph(graph, "Video Scaler"));
    ::unsetenv("FELDANA_RENDER_NOTHING");
}
