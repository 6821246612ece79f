#include "dshow/filters/SystemFilters.h"

#include "com/Guid.h"
#include "dshow/filters/AsyncReader.h"
#include "dshow/filters/AudioRenderer.h"
#include "dshow/filters/ColorSpaceConverter.h"
#include "dshow/filters/Decoder.h"
#include "dshow/filters/FilterIds.h"
#include "dshow/filters/HandlerFilter.h"
#include "dshow/filters/InfiniteTee.h"
#include "dshow/filters/Splitter.h"
#include "dshow/filters/VideoRenderer.h"
#include "dshow/PlatformClasses.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C"
{
#include <libavutil/log.h>
}

namespace
{

// Containers, by the demuxers that read them.
const char* const kAvi[] = {"avi", nullptr};
const char* const kMpeg1[] = {"mpeg", "mpegvideo", "mp3", nullptr};
const char* const kMpeg2[] = {"mpeg", "mpegts", "mpegvideo", nullptr};
const char* const kWave[] = {"wav", "aiff", "au", nullptr};
const char* const kDv[] = {"dv", nullptr};
const char* const kAsf[] = {"asf", nullptr};
const char* const kOgg[] = {"ogg", nullptr};
const char* const kAc3[] = {"ac3", "eac3", nullptr};

const SContainerConfig kAviSplitter = {&CLSID_AviSplitter, u"AVI Splitter", kAvi, EPinNames::Numbered};
const SContainerConfig kMpeg1Splitter = {&CLSID_MPEG1Splitter, u"MPEG-1 Stream Splitter", kMpeg1,
                                         EPinNames::Kinds};
const SContainerConfig kMpeg2Splitter = {&CLSID_MMSPLITTER, u"MPEG-2 Splitter", kMpeg2, EPinNames::Kinds};
const SContainerConfig kWaveParser = {&CLSID_WAVEParser, u"Wave Parser", kWave, EPinNames::Kinds};
const SContainerConfig kDvSplitter = {&CLSID_DVSplitter, u"DV Splitter", kDv, EPinNames::Kinds};
const SContainerConfig kOggSplitter = {&CLSID_OggSplitter, u"Ogg Splitter", kOgg, EPinNames::Kinds};
const SContainerConfig kAc3Splitter = {&CLSID_Ac3Splitter, u"AC3 Splitter", kAc3, EPinNames::Kinds};
const SContainerConfig kAsfReader = {&CLSID_WMAsfReader, u"WM ASF Reader", kAsf, EPinNames::Kinds};
const SContainerConfig kWMSource = {&CLSID_WMSourceFilter, u"Windows Media Source Filter", kAsf,
                                    EPinNames::Kinds};

template <const SContainerConfig* Config>
CUnknown* CALLBACK CreateSplitter(LPUNKNOWN outer, HRESULT* result)
{
    return CSplitterFilter::Create(*Config, outer, result);
}

template <const SContainerConfig* Config>
CUnknown* CALLBACK CreateReader(LPUNKNOWN outer, HRESULT* result)
{
    return CFileReaderFilter::Create(*Config, outer, result);
}

// Decoders, by the codecs each takes.
const AVCodecID kDivx[] = {AV_CODEC_ID_MPEG4, AV_CODEC_ID_NONE};
const AVCodecID kDvCodecs[] = {AV_CODEC_ID_DVVIDEO, AV_CODEC_ID_NONE};
const AVCodecID kIndeo4[] = {AV_CODEC_ID_INDEO4, AV_CODEC_ID_NONE};
const AVCodecID kIndeo5[] = {AV_CODEC_ID_INDEO5, AV_CODEC_ID_NONE};
const AVCodecID kMjpeg[] = {AV_CODEC_ID_MJPEG, AV_CODEC_ID_NONE};
const AVCodecID kMpegVideo[] = {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_NONE};
const AVCodecID kMsMpeg4[] = {AV_CODEC_ID_MSMPEG4V1, AV_CODEC_ID_MSMPEG4V2, AV_CODEC_ID_MSMPEG4V3,
                              AV_CODEC_ID_NONE};
const AVCodecID kMsMpeg43[] = {AV_CODEC_ID_MSMPEG4V3, AV_CODEC_ID_NONE};
const AVCodecID kWmv[] = {AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2, AV_CODEC_ID_WMV3, AV_CODEC_ID_VC1,
                          AV_CODEC_ID_NONE};
const AVCodecID kMp3[] = {AV_CODEC_ID_MP3, AV_CODEC_ID_NONE};
const AVCodecID kMpegAudio[] = {AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_NONE};
const AVCodecID kWma[] = {AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAPRO, AV_CODEC_ID_WMALOSSLESS,
                          AV_CODEC_ID_NONE};
const AVCodecID kWmSpeech[] = {AV_CODEC_ID_WMAVOICE, AV_CODEC_ID_NONE};
const AVCodecID kAcelpNet[] = {AV_CODEC_ID_SIPR, AV_CODEC_ID_NONE};
const AVCodecID kVorbis[] = {AV_CODEC_ID_VORBIS, AV_CODEC_ID_NONE};
const AVCodecID kAc3Codecs[] = {AV_CODEC_ID_AC3, AV_CODEC_ID_EAC3, AV_CODEC_ID_NONE};

const SDecoderRole kDecoders[] = {
    {&CLSID_AVIDec, u"AVI Decompressor", true, nullptr, false},
    {&CLSID_DivxDecoder, u"DivX Decoder Filter", true, kDivx, false},
    {&CLSID_DVVideoCodec, u"DV Video Decoder", true, kDvCodecs, false},
    {&CLSID_Indeo4Decoder, u"Indeo\u00AE video 4.4 Decompression Filter", true, kIndeo4, false},
    {&CLSID_Indeo5Decoder, u"Indeo\u00AE video 5.10 Decompression Filter", true, kIndeo5, false},
    {&CLSID_MjpegDec, u"MJPEG Decompressor", true, kMjpeg, false},
    {&CLSID_CMpegVideoCodec, u"MPEG Video Decoder", true, kMpegVideo, false},
    {&CLSID_Mpeg4Decoder, u"Mpeg4 Decompressor Filter", true, kMsMpeg4, false},
    {&CLSID_ACMWrapper, u"ACM Wrapper", false, nullptr, true},
    {&CLSID_Mp3Decoder, u"MPEG Layer-3 Decoder", false, kMp3, false},
    {&CLSID_CMpegAudioCodec, u"MPEG Audio Decoder", false, kMpegAudio, false},
    {&CLSID_AcelpNetDecoder, u"ACELP.net Sipro Lab Audio Decoder", false, kAcelpNet, false},
    {&CLSID_OggVorbisDecoder, u"Vorbis Decoder", false, kVorbis, false},
    {&CLSID_Ac3Decoder, u"AC3 Decoder", false, kAc3Codecs, false},
};

// The system filters left out, as if not installed: FELDANA_MISSING_FILTERS lists their class ids (or the
// DMOs' ids) in braces, so that tests can run the system's paths for a decoder that is not there.
std::vector<GUID>& MissingFilters()
{
    static std::vector<GUID> sMissing;
    return sMissing;
}

void ReadMissingFilters()
{
    MissingFilters().clear();
    const char* list = std::getenv("FELDANA_MISSING_FILTERS");
    for (const char* at = list ? std::strchr(list, '{') : nullptr; at; at = std::strchr(at + 1, '{'))
    {
        const char* end = std::strchr(at, '}');
        if (!end)
            break;
        GUID clsid;
        if (com::GuidFromText(std::string(at, size_t(end - at + 1)).c_str(), &clsid))
            MissingFilters().push_back(clsid);
    }
}

bool IsMissing(const GUID& clsid)
{
    const std::vector<GUID>& missing = MissingFilters();
    return std::find(missing.begin(), missing.end(), clsid) != missing.end();
}

void Add(const CFactoryTemplate& entry)
{
    if (!IsMissing(*entry.m_ClsID))
        dshow::AddPlatformClass(entry);
}

struct SDmoRole
{
    const GUID* category;
    SDecoderRole role;
};

const SDmoRole kDmos[] = {
    {&DMOCATEGORY_VIDEO_DECODER, {&CLSID_WMVideoDecoderDmo, u"WMVideo Decoder DMO", true, kWmv, false}},
    {&DMOCATEGORY_VIDEO_DECODER, {&CLSID_Mpeg4DecoderDmo, u"Mpeg4 Decoder DMO", true, kMsMpeg4, false}},
    {&DMOCATEGORY_VIDEO_DECODER, {&CLSID_Mpeg43DecoderDmo, u"Mpeg43 Decoder DMO", true, kMsMpeg43, false}},
    {&DMOCATEGORY_VIDEO_DECODER, {&CLSID_Mpeg4sDecoderDmo, u"Mpeg4s Decoder DMO", true, kDivx, false}},
    {&DMOCATEGORY_AUDIO_DECODER, {&CLSID_WMAudioDecoderDmo, u"WMAudio Decoder DMO", false, kWma, false}},
    {&DMOCATEGORY_AUDIO_DECODER,
     {&CLSID_WMSpeechDecoderDmo, u"WMSpeech Decoder DMO", false, kWmSpeech, false}},
};

template <bool Video>
CUnknown* CALLBACK CreateHandler(LPUNKNOWN outer, HRESULT* result)
{
    return CHandlerFilter::Create(Video, outer, result);
}

template <int Index>
CUnknown* CALLBACK CreateDecoder(LPUNKNOWN outer, HRESULT* result)
{
    return CDecoderFilter::Create(&kDecoders[Index], outer, result);
}

template <int... Indexes>
void AddDecoders(std::integer_sequence<int, Indexes...>)
{
    // A decoder FFmpeg cannot decode here is not offered: the system's "no decoder" paths run.
    ((CDecoderFilter::IsAvailable(kDecoders[Indexes])
          ? Add({kDecoders[Indexes].name, kDecoders[Indexes].clsid, CreateDecoder<Indexes>, nullptr, nullptr})
          : void()),
     ...);
}

} // namespace

const SDecoderRole* FindDmoRole(const GUID& dmo, const GUID& category)
{
    for (const SDmoRole& entry : kDmos)
        if (*entry.role.clsid == dmo && *entry.category == category && !IsMissing(dmo))
            return &entry.role;
    return nullptr;
}

void dshow::StartReadingFilters()
{
    // FFmpeg's notes on damaged input and its own choices are no user's concern; errors still show.
    av_log_set_level(AV_LOG_ERROR);
    ReadMissingFilters();
    Add({u"File Source (Async.)", &CLSID_AsyncReader, CAsyncReader::CreateInstance, nullptr, nullptr});
    Add({kAviSplitter.name, kAviSplitter.clsid, CreateSplitter<&kAviSplitter>, nullptr, nullptr});
    Add({kMpeg1Splitter.name, kMpeg1Splitter.clsid, CreateSplitter<&kMpeg1Splitter>, nullptr, nullptr});
    Add({kMpeg2Splitter.name, kMpeg2Splitter.clsid, CreateSplitter<&kMpeg2Splitter>, nullptr, nullptr});
    Add({kWaveParser.name, kWaveParser.clsid, CreateSplitter<&kWaveParser>, nullptr, nullptr});
    Add({kDvSplitter.name, kDvSplitter.clsid, CreateSplitter<&kDvSplitter>, nullptr, nullptr});
    Add({kOggSplitter.name, kOggSplitter.clsid, CreateSplitter<&kOggSplitter>, nullptr, nullptr});
    Add({kAc3Splitter.name, kAc3Splitter.clsid, CreateSplitter<&kAc3Splitter>, nullptr, nullptr});
    Add({kAsfReader.name, kAsfReader.clsid, CreateReader<&kAsfReader>, nullptr, nullptr});
    Add({kWMSource.name, kWMSource.clsid, CreateReader<&kWMSource>, nullptr, nullptr});
    AddDecoders(std::make_integer_sequence<int, int(std::size(kDecoders))>());
    Add({u"DMO Wrapper Filter", &CLSID_DMOWrapperFilter, CDmoWrapperFilter::CreateInstance, nullptr,
         nullptr});
    Add({u"ICM Handler", &CLSID_IcmHandler, CreateHandler<true>, nullptr, nullptr});
    Add({u"ACM Handler", &CLSID_AcmHandler, CreateHandler<false>, nullptr, nullptr});
    Add({u"Color Space Converter", &CLSID_Colour, CColorSpaceConverter::CreateInstance, nullptr, nullptr});
    Add({u"Infinite Pin Tee Filter", &CLSID_InfTee, CInfiniteTee::CreateInstance, nullptr, nullptr});
    Add({u"Video Renderer", &CLSID_VideoRenderer, CVideoRenderer::CreateInstance, nullptr, nullptr});
    Add({u"Default DirectSound Device", &CLSID_DSoundRender, CAudioRenderer::CreateInstance, nullptr,
         nullptr});
}
