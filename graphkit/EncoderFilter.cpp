#include "graphkit/EncoderFilter.h"

#include "graphkit/ComUtils.h"

#include "corekit/Handle.h"
#include "dshow/WriterInterfaces.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
// The Windows Media speech encoder DMO.
// {67841B03-C689-4188-AD3F-4C9EBEEC710B}
constexpr CLSID kWMSpeechEncoderDmo = {
    0x67841B03, 0xC689, 0x4188, {0xAD, 0x3F, 0x4C, 0x9E, 0xBE, 0xEC, 0x71, 0x0B}};
} // namespace

CVideoEncoderFilter::CVideoEncoderFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    MakePins("Video In", "Video Out", GUID_NULL);
}

CVideoEncoderFilter::~CVideoEncoderFilter()
{
    CVideoEncoderFilter::Release();
}

void CVideoEncoderFilter::SetCompressor(const char* matchText)
{
    mIsVideoCompressor = true;
    mMatchText1 = matchText;
}

bool CVideoEncoderFilter::Create()
{
    if (!CDirectShowFilter::Create())
        return false;
    // A conversion runs as fast as the filters deliver.
    mFilter->SetSyncSource(nullptr);
    mCompressDialogs = QueryFor<IAMVfwCompressDialogs>(mFilter);
    if (IPin* output = mOutputPin->GetPin())
        mVideoCompression = QueryFor<IAMVideoCompression>(output);
    if (mVideoCompression)
        mVideoCompression->put_Quality(mQuality * 0.01);
    return true;
}

void CVideoEncoderFilter::Release()
{
    SafeRelease(mCompressDialogs);
    SafeRelease(mVideoCompression);
    CInOutFilter::Release();
}

bool CVideoEncoderFilter::HasAboutDialog()
{
    return mCompressDialogs && mCompressDialogs->ShowDialog(VfwCompressDialog_QueryAbout, nullptr) == S_OK;
}

bool CVideoEncoderFilter::PromptAboutDialog(HWND parent)
{
    return mCompressDialogs && SUCCEEDED(mCompressDialogs->ShowDialog(VfwCompressDialog_About, parent));
}

bool CVideoEncoderFilter::HasSettingDialog()
{
    return mCompressDialogs && mCompressDialogs->ShowDialog(VfwCompressDialog_QueryConfig, nullptr) == S_OK;
}

bool CVideoEncoderFilter::PromptSettingDialog(HWND parent)
{
    return mCompressDialogs && SUCCEEDED(mCompressDialogs->ShowDialog(VfwCompressDialog_Config, parent));
}

bool CVideoEncoderFilter::GetData(CHandle* state)
{
    int size = 0;
    if (!state || !mCompressDialogs || FAILED(mCompressDialogs->GetState(nullptr, &size)) || size < 0)
        return false;
    state->Allocate(ULONG(size), true);
    return SUCCEEDED(mCompressDialogs->GetState(state->GetBuffer(), &size));
}

bool CVideoEncoderFilter::SetData(CHandle* state)
{
    return state && mCompressDialogs &&
           SUCCEEDED(mCompressDialogs->SetState(state->GetBuffer(), int(state->GetSize())));
}

CAudioEncoderFilter::CAudioEncoderFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    MakePins("Audio In", "Audio Out", MEDIATYPE_Audio);
}

void CAudioEncoderFilter::SetCompressor(const char* matchText1, const char* matchText2)
{
    mIsAudioCompressor = true;
    mMatchText1 = matchText1;
    mMatchText2 = matchText2;
}

void CAudioEncoderFilter::SetDmo(REFCLSID dmo, REFGUID category)
{
    mIsDmo = true;
    mClassId = dmo;
    mDmoCategory = category;
}

#define DEFINE_ENCODER(Class, Base, setup)                                                                   \
    Class::Class(CDirectShowGraph* graph, const char* name) : Base(graph, name)                              \
    {                                                                                                        \
        setup;                                                                                               \
    }
DEFINE_ENCODER(CDivxEncoder, CVideoEncoderFilter, SetCompressor("divx"))
DEFINE_ENCODER(CDvEncoder, CVideoEncoderFilter, SetCompressor("DV Video Encoder"))
DEFINE_ENCODER(CIndeo32Encoder, CVideoEncoderFilter, SetCompressor("iv32"))
DEFINE_ENCODER(CIndeo44Encoder, CVideoEncoderFilter, SetCompressor("iv41"))
DEFINE_ENCODER(CIndeo51Encoder, CVideoEncoderFilter, SetCompressor("Indeo\u00AE video 5"))
DEFINE_ENCODER(CMjpegEncoder, CVideoEncoderFilter, SetCompressor("MJPEG Compressor"))
DEFINE_ENCODER(CCinepakEncoder, CVideoEncoderFilter, SetCompressor("cvid"))
DEFINE_ENCODER(CMsRleEncoder, CVideoEncoderFilter, SetCompressor("mrle"))
DEFINE_ENCODER(CMsVideo1Encoder, CVideoEncoderFilter, SetCompressor("msvc"))
DEFINE_ENCODER(CTechSmithEncoder, CVideoEncoderFilter, SetCompressor("tscc"))
DEFINE_ENCODER(CPcmEncoder, CAudioEncoderFilter, SetCompressor("PCM", ""))
DEFINE_ENCODER(CMp3Encoder, CAudioEncoderFilter, SetCompressor("MP3", "MPEG Layer-3"))
DEFINE_ENCODER(CWMSpeechEncoderDmo, CAudioEncoderFilter,
               SetDmo(kWMSpeechEncoderDmo, DMOCATEGORY_AUDIO_ENCODER))
DEFINE_ENCODER(CALawEncoder, CAudioEncoderFilter, SetCompressor("CCITT A-Law", ""))
DEFINE_ENCODER(CULawEncoder, CAudioEncoderFilter, SetCompressor("CCITT u-Law", ""))
DEFINE_ENCODER(CTrueSpeechEncoder, CAudioEncoderFilter, SetCompressor("DSP Group TrueSpeech", ""))
DEFINE_ENCODER(CAdpcmEncoder, CAudioEncoderFilter, SetCompressor("Microsoft ADPCM", ""))
DEFINE_ENCODER(CG723Encoder, CAudioEncoderFilter, SetCompressor("Microsoft G.723", ""))
DEFINE_ENCODER(CMobileVoiceEncoder, CAudioEncoderFilter, SetCompressor("Mobile Voice", ""))
DEFINE_ENCODER(CWMAudioV2Encoder, CAudioEncoderFilter, SetCompressor("Windows Media Audio V2", ""))
DEFINE_ENCODER(CAceLpNetEncoder, CAudioEncoderFilter, SetCompressor("ACELP.net", ""))
DEFINE_ENCODER(COggVorbisEncoder, CAudioEncoderFilter, SetCompressor("", "Vorbis Encoder"))
#undef DEFINE_ENCODER
