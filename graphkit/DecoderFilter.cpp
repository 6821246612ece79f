#include "graphkit/DecoderFilter.h"

#include "graphkit/FilterUtils.h"

#include "dshow/filters/FilterIds.h"

namespace
{
// Windows Media decoder filters that the system exports wrappers of and never creates.
DEFINE_GUID(kWMVideoDecoder, 0x4FACBBA1, 0xFFD8, 0x4CD7, 0x82, 0x28, 0x61, 0xE2, 0xF6, 0x5C, 0xB1, 0xAE);
DEFINE_GUID(kWMVideoDecoder8, 0x521FB373, 0x7654, 0x49F2, 0xBD, 0xB1, 0x0C, 0x6E, 0x66, 0x60, 0x71, 0x4F);
DEFINE_GUID(kWMAudioDecoder, 0x22E24591, 0x49D0, 0x11D2, 0xBB, 0x50, 0x00, 0x60, 0x08, 0x32, 0x00, 0x64);
} // namespace

CVideoDecoderFilter::CVideoDecoderFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    mInputPin = new CFilterPin(this, "Video In", true);
    mOutputPin = new CFilterPin(this, "Video Out", false);
    mOutputPin->SetMediaType(MEDIATYPE_Video, GUID_NULL);
}

void CVideoDecoderFilter::SetFilter(REFCLSID clsid)
{
    mClassId = clsid;
}

void CVideoDecoderFilter::SetDmo(REFCLSID dmo, REFGUID category)
{
    mIsDmo = true;
    mClassId = dmo;
    mDmoCategory = category;
}

CAudioDecoderFilter::CAudioDecoderFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    mInputPin = new CFilterPin(this, "Audio In", true);
    mOutputPin = new CFilterPin(this, "Audio Out", false);
    mOutputPin->SetMediaType(MEDIATYPE_Audio, GUID_NULL);
}

void CAudioDecoderFilter::SetFilter(REFCLSID clsid)
{
    mClassId = clsid;
}

void CAudioDecoderFilter::SetDmo(REFCLSID dmo, REFGUID category)
{
    mIsDmo = true;
    mClassId = dmo;
    mDmoCategory = category;
}

#define DEFINE_DECODER(Class, Base, setup)                                                                   \
    Class::Class(CDirectShowGraph* graph, const char* name) : Base(graph, name)                              \
    {                                                                                                        \
        setup;                                                                                               \
    }
DEFINE_DECODER(CAviDecoder, CVideoDecoderFilter, SetFilter(CLSID_AVIDec))
DEFINE_DECODER(CDivxDecoder, CVideoDecoderFilter, SetFilter(CLSID_DivxDecoder))
DEFINE_DECODER(CDvDecoder, CVideoDecoderFilter, SetFilter(CLSID_DVVideoCodec))
// The Indeo 3.2 entry names the Indeo 4 filter, as the 4.4 entry does; no other filter serves number 6.
DEFINE_DECODER(CIndeo32Decoder, CVideoDecoderFilter, SetFilter(CLSID_Indeo4Decoder))
DEFINE_DECODER(CIndeo44Decoder, CVideoDecoderFilter, SetFilter(CLSID_Indeo4Decoder))
DEFINE_DECODER(CIndeo51Decoder, CVideoDecoderFilter, SetFilter(CLSID_Indeo5Decoder))
DEFINE_DECODER(CMjpegDecoder, CVideoDecoderFilter, SetFilter(CLSID_MjpegDec))
DEFINE_DECODER(CMpeg1Decoder, CVideoDecoderFilter, SetFilter(CLSID_CMpegVideoCodec))
DEFINE_DECODER(CMpeg4Decoder, CVideoDecoderFilter, SetFilter(CLSID_Mpeg4Decoder))
DEFINE_DECODER(CWMVideoDecoderDmo, CVideoDecoderFilter,
               SetDmo(CLSID_WMVideoDecoderDmo, DMOCATEGORY_VIDEO_DECODER))
DEFINE_DECODER(CWMVideoDecoder, CVideoDecoderFilter, SetFilter(kWMVideoDecoder))
DEFINE_DECODER(CWMVideoDecoder8, CVideoDecoderFilter, SetFilter(kWMVideoDecoder8))
DEFINE_DECODER(CMp3AudioDecoder, CAudioDecoderFilter, SetFilter(CLSID_Mp3Decoder))
DEFINE_DECODER(CMpegAudioDecoder, CAudioDecoderFilter, SetFilter(CLSID_CMpegAudioCodec))
DEFINE_DECODER(CWMAudioDecoderDmo, CAudioDecoderFilter,
               SetDmo(CLSID_WMAudioDecoderDmo, DMOCATEGORY_AUDIO_DECODER))
DEFINE_DECODER(CAceLpNetAudioDecoder, CAudioDecoderFilter, SetFilter(CLSID_AcelpNetDecoder))
DEFINE_DECODER(CWMAudioDecoder, CAudioDecoderFilter, SetFilter(kWMAudioDecoder))

namespace
{
// The entries that have no class name of their own.
#define UNNAMED_DECODER(Class, Base, setup)                                                                  \
    class Class : public Base                                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        Class(CDirectShowGraph* graph, const char* name) : Base(graph, name) { setup; }                      \
    }
UNNAMED_DECODER(CMpeg4DecoderDmo, CVideoDecoderFilter,
                SetDmo(CLSID_Mpeg4DecoderDmo, DMOCATEGORY_VIDEO_DECODER));
UNNAMED_DECODER(CMpeg43DecoderDmo, CVideoDecoderFilter,
                SetDmo(CLSID_Mpeg43DecoderDmo, DMOCATEGORY_VIDEO_DECODER));
UNNAMED_DECODER(CMpeg4sDecoderDmo, CVideoDecoderFilter,
                SetDmo(CLSID_Mpeg4sDecoderDmo, DMOCATEGORY_VIDEO_DECODER));
UNNAMED_DECODER(CAcmConverter, CAudioDecoderFilter, SetFilter(CLSID_ACMWrapper));
UNNAMED_DECODER(CWMSpeechDecoderDmo, CAudioDecoderFilter,
                SetDmo(CLSID_WMSpeechDecoderDmo, DMOCATEGORY_AUDIO_DECODER));
UNNAMED_DECODER(COggVorbisDecoder, CAudioDecoderFilter, SetFilter(CLSID_OggVorbisDecoder));
UNNAMED_DECODER(CAc3Decoder, CAudioDecoderFilter, SetFilter(CLSID_Ac3Decoder));
#undef UNNAMED_DECODER
} // namespace
#undef DEFINE_DECODER

CVideoDecoderFilter* UFilterUtils::CreateVideoDecoder(CDirectShowGraph* graph, EVideoType type,
                                                      unsigned short flag)
{
    if (flag != 0)
        return nullptr;
    switch (type)
    {
        case VideoTypeAviDecompressor:
            return new CAviDecoder(graph, "Avi Decoder");
        case VideoTypeDivx:
            return new CDivxDecoder(graph, "Divx Decoder");
        case VideoTypeDv:
            return new CDvDecoder(graph, "DV Decoder");
        case VideoTypeIndeo32:
            return new CIndeo32Decoder(graph, "Indeo 32 Decoder");
        case VideoTypeIndeo44:
            return new CIndeo44Decoder(graph, "Indeo 44 Decoder");
        case VideoTypeIndeo51:
            return new CIndeo51Decoder(graph, "Indeo 51 Decoder");
        case VideoTypeMotionJpeg:
            return new CMjpegDecoder(graph, "Mjpeg Decoder");
        case VideoTypeMpeg1:
            return new CMpeg1Decoder(graph, "MPEG-1 Decoder");
        case VideoTypeMpeg4:
            return new CMpeg4Decoder(graph, "MPEG-4 Decoder");
        case VideoTypeWindowsMedia:
            return new CWMVideoDecoderDmo(graph, "WM Video Decoder DMO");
        case VideoTypeMpeg4Dmo1:
            return new CMpeg4DecoderDmo(graph, "MPEG-4 Decoder DMO");
        case VideoTypeMpeg4Dmo2:
            return new CMpeg43DecoderDmo(graph, "MPEG-43 Decoder DMO");
        case VideoTypeMpeg4Dmo3:
            return new CMpeg4sDecoderDmo(graph, "MPEG-4s Decoder DMO");
        default:
            return nullptr;
    }
}

CAudioDecoderFilter* UFilterUtils::CreateAudioDecoder(CDirectShowGraph* graph, EAudioType type,
                                                      unsigned short flag)
{
    if (flag != 0)
        return nullptr;
    switch (type)
    {
        case AudioTypeAcmConverter:
        case AudioTypeAcmConverter2:
            return new CAcmConverter(graph, "ACM Converter");
        case AudioTypeMp3:
            return new CMp3AudioDecoder(graph, "MP3 Decoder");
        case AudioTypeMpegAudio:
            return new CMpegAudioDecoder(graph, "MPEG Audio Decoder");
        case AudioTypeWindowsMedia:
            return new CWMAudioDecoderDmo(graph, "WM Audio Decoder DMO");
        case AudioTypeWindowsMediaSpeech:
            return new CWMSpeechDecoderDmo(graph, "WM Speech Decoder DMO");
        case AudioTypeAcelp:
            return new CAceLpNetAudioDecoder(graph, "ACELP.Net Decoder");
        case AudioTypeOggVorbis:
            return new COggVorbisDecoder(graph, "OGG Vorbis Decoder");
        case AudioTypeAc3:
            return new CAc3Decoder(graph, "AC3 Decoder");
        default:
            return nullptr;
    }
}
