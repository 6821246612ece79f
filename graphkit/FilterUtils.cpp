// The splitters, multiplexers and encoders of UFilterUtils, by container and codec number, and the
// encoders' dialogs.

#include "graphkit/FilterUtils.h"

#include "graphkit/EncoderFilter.h"
#include "graphkit/MultiplexerFilter.h"
#include "graphkit/SplitterFilter.h"

#include "dshow/filters/FilterIds.h"

#include <functional>

namespace
{
class CAc3Splitter : public CSplitterFilter
{
public:
    CAc3Splitter(CDirectShowGraph* graph, const char* name) : CSplitterFilter(graph, name)
    {
        mClassId = CLSID_Ac3Splitter;
    }
};

// The encoder of the type made and created outside any graph, asked, released and deleted; false when
// it cannot be made.
bool AskEncoder(EVideoType type, const std::function<bool(CVideoEncoderFilter&)>& ask)
{
    CVideoEncoderFilter* encoder = UFilterUtils::CreateVideoEncoder(nullptr, type, 0);
    if (!encoder)
        return false;
    bool answer = false;
    if (encoder->Create())
    {
        answer = ask(*encoder);
        encoder->Release();
    }
    delete encoder;
    return answer;
}
} // namespace

CSplitterFilter* UFilterUtils::CreateSplitter(CDirectShowGraph* graph, ESplitterType type,
                                              unsigned short flag)
{
    if (flag != 0)
        return nullptr;
    switch (type)
    {
        case SplitterTypeAvi:
            return new CAviSplitter(graph, "AVI Splitter");
        case SplitterTypeMpeg1:
            return new CMpeg1Splitter(graph, "MPEG-1 Splitter");
        case SplitterTypeMpeg2:
            return new CMpeg2Splitter(graph, "MPEG-2 Splitter");
        case SplitterTypeWav:
            return new CWavParser(graph, "WAV Parser");
        case SplitterTypeDv:
            return new CDvLiveSplitter(graph, "DV Splitter");
        case SplitterTypeOgg:
            return new COggVorbisSplitter(graph, "OGG Vorbis Splitter");
        case SplitterTypeAc3:
            return new CAc3Splitter(graph, "AC3 Splitter");
        default:
            return nullptr;
    }
}

CMultiplexerFilter* UFilterUtils::CreateMultiplexer(CDirectShowGraph* graph, ESplitterType type,
                                                    unsigned short flag)
{
    if (flag != 0)
        return nullptr;
    switch (type)
    {
        case SplitterTypeAvi:
            return new CAviMuxFilter(graph, "AVI Mux");
        case SplitterTypeWav:
            return new CWavMuxFilter(graph, "WAV Muax");
        case SplitterTypeDv:
            return new CDvMuxFilter(graph, "DV Mux");
        case SplitterTypeOgg:
            return new COggMuxFilter(graph, "OGG Vorbis Mux");
        default:
            return nullptr;
    }
}

CVideoEncoderFilter* UFilterUtils::CreateVideoEncoder(CDirectShowGraph* graph, EVideoType type,
                                                      unsigned short flag)
{
    if (flag != 0)
        return nullptr;
    switch (type)
    {
        case VideoTypeDivx:
            return new CDivxEncoder(graph, "Divx Encoder");
        case VideoTypeDv:
            return new CDvEncoder(graph, "DV Encoder");
        case VideoTypeIndeo32:
            return new CIndeo32Encoder(graph, "Indeo 32 Encoder");
        case VideoTypeIndeo44:
            return new CIndeo44Encoder(graph, "Indeo 44 Encoder");
        case VideoTypeIndeo51:
            return new CIndeo51Encoder(graph, "Indeo 51 Encoder");
        case VideoTypeMotionJpeg:
            return new CMjpegEncoder(graph, "Mjpeg Encoder");
        case VideoTypeCinepak:
            return new CCinepakEncoder(graph, "Cinepak Encoder");
        case VideoTypeMicrosoftRle:
            return new CMsRleEncoder(graph, "Microsoft RLE Encoder");
        case VideoTypeMicrosoftVideo1:
            return new CMsVideo1Encoder(graph, "Microsoft Video 1 Encoder");
        case VideoTypeScreenCapture:
            return new CTechSmithEncoder(graph, "TechSmith Screen Capture");
        default:
            return nullptr;
    }
}

CAudioEncoderFilter* UFilterUtils::CreateAudioEncoder(CDirectShowGraph* graph, EAudioType type,
                                                      unsigned short flag)
{
    if (flag != 0)
        return nullptr;
    switch (type)
    {
        case AudioTypePcm:
            return new CPcmEncoder(graph, "PCM Encoder");
        case AudioTypeMp3:
            return new CMp3Encoder(graph, "MP3 Encoder");
        case AudioTypeWindowsMediaSpeech:
            return new CWMSpeechEncoderDmo(graph, "WM Speech Encoder DMO");
        case AudioTypeALaw:
            return new CALawEncoder(graph, "CCITT-a-Law Encoder");
        case AudioTypeULaw:
            return new CULawEncoder(graph, "CCITT-u-Law Encoder");
        case AudioTypeTrueSpeech:
            return new CTrueSpeechEncoder(graph, "DSP Group TrueSpeech Encoder");
        case AudioTypeAdpcm:
            return new CAdpcmEncoder(graph, "Microsoft ADPCM Encoder");
        case AudioTypeG723:
            return new CG723Encoder(graph, "Microsoft G723 Encoder");
        case AudioTypeMobileVoice:
            return new CMobileVoiceEncoder(graph, "Mobile Voice Encoder");
        case AudioTypeWindowsMediaV2:
            return new CWMAudioV2Encoder(graph, "WM Audio V2 Encoder");
        case AudioTypeAcelp:
            return new CAceLpNetEncoder(graph, "ACELP.Net Encoder");
        case AudioTypeOggVorbis:
            return new COggVorbisEncoder(graph, "OGG Vorbis Encoder");
        default:
            return nullptr;
    }
}

bool UFilterUtils::HasAboutDialog(EVideoType type)
{
    return AskEncoder(type, [](CVideoEncoderFilter& encoder) { return encoder.HasAboutDialog(); });
}

bool UFilterUtils::HasSettingDialog(EVideoType type)
{
    return AskEncoder(type, [](CVideoEncoderFilter& encoder) { return encoder.HasSettingDialog(); });
}

void UFilterUtils::PromptVideoAbout(EVideoType type)
{
    AskEncoder(type, [](CVideoEncoderFilter& encoder) { return encoder.PromptAboutDialog(nullptr); });
}

void UFilterUtils::PromptVideoSetting(EVideoType type)
{
    AskEncoder(type, [](CVideoEncoderFilter& encoder) { return encoder.PromptSettingDialog(nullptr); });
}

unsigned short UFilterUtils::GetVideoEncoderBlockSize(EVideoType type)
{
    switch (type)
    {
        case VideoTypeDivx:
        case VideoTypeDv:
            return 16;
        case VideoTypeIndeo44:
        case VideoTypeIndeo51:
            return 4;
        default:
            return 1;
    }
}
