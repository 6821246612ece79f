#pragma once

// The compressors of the conversion graphs. A video encoder is the machine's video compressor whose
// display name names it (after a backslash or a digit); its
// quality is set at Create where the compressor takes one, and its own about and settings dialogs and
// state blob are reached through it. An audio encoder is an audio compressor found the same way by either
// of two texts, or a DMO. Each concrete encoder only names what it creates; UFilterUtils makes them by
// codec number.

#include "graphkit/InOutFilter.h"

class CHandle;
struct IAMVfwCompressDialogs;
struct IAMVideoCompression;

class GRAPHKIT_API CVideoEncoderFilter : public CInOutFilter
{
public:
    // "Video In" and "Video Out", any type.
    CVideoEncoderFilter(CDirectShowGraph* graph, const char* name);
    ~CVideoEncoderFilter() override;

    // 0 to 100; applied at the next Create.
    void SetQuality(unsigned char quality) { mQuality = quality; }
    unsigned char GetQuality() const { return mQuality; }

    // The compressor without a reference clock, with its dialogs and its compression settings where it
    // has them; false only when no compressor is found.
    bool Create() override;
    void Release() override;

    bool HasAboutDialog();
    bool PromptAboutDialog(HWND parent);
    bool HasSettingDialog();
    bool PromptSettingDialog(HWND parent);
    // The compressor's state blob into the block (resized to it, its old bytes kept), and back. False
    // without a created compressor with dialogs, or when it fails.
    bool GetData(CHandle* state);
    bool SetData(CHandle* state);

protected:
    // By match text 1 in the video compressor category.
    void SetCompressor(const char* matchText);

    IAMVfwCompressDialogs* mCompressDialogs = nullptr;
    IAMVideoCompression* mVideoCompression = nullptr;
    unsigned char mQuality = 50;
};

class GRAPHKIT_API CAudioEncoderFilter : public CInOutFilter
{
public:
    // "Audio In", any type; "Audio Out", audio.
    CAudioEncoderFilter(CDirectShowGraph* graph, const char* name);

protected:
    // By either text (an empty one matches nothing) in the audio compressor category.
    void SetCompressor(const char* matchText1, const char* matchText2);
    void SetDmo(REFCLSID dmo, REFGUID category);
};

#define DECLARE_ENCODER(Class, Base)                                                                         \
    class GRAPHKIT_API Class : public Base                                                                   \
    {                                                                                                        \
    public:                                                                                                  \
        Class(CDirectShowGraph* graph, const char* name);                                                    \
    }
// The video encoders by EVideoType: 4, 5, 6, 7, 8, 9, 14, 15, 16 and 1010.
DECLARE_ENCODER(CDivxEncoder, CVideoEncoderFilter);
DECLARE_ENCODER(CDvEncoder, CVideoEncoderFilter);
DECLARE_ENCODER(CIndeo32Encoder, CVideoEncoderFilter);
DECLARE_ENCODER(CIndeo44Encoder, CVideoEncoderFilter);
DECLARE_ENCODER(CIndeo51Encoder, CVideoEncoderFilter);
DECLARE_ENCODER(CMjpegEncoder, CVideoEncoderFilter);
DECLARE_ENCODER(CCinepakEncoder, CVideoEncoderFilter);
DECLARE_ENCODER(CMsRleEncoder, CVideoEncoderFilter);
DECLARE_ENCODER(CMsVideo1Encoder, CVideoEncoderFilter);
DECLARE_ENCODER(CTechSmithEncoder, CVideoEncoderFilter);
// The audio encoders by EAudioType: 2, 4, 7, 9 to 16 and 1000.
DECLARE_ENCODER(CPcmEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(CMp3Encoder, CAudioEncoderFilter);
DECLARE_ENCODER(CWMSpeechEncoderDmo, CAudioEncoderFilter);
DECLARE_ENCODER(CALawEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(CULawEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(CTrueSpeechEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(CAdpcmEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(CG723Encoder, CAudioEncoderFilter);
DECLARE_ENCODER(CMobileVoiceEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(CWMAudioV2Encoder, CAudioEncoderFilter);
DECLARE_ENCODER(CAceLpNetEncoder, CAudioEncoderFilter);
DECLARE_ENCODER(COggVorbisEncoder, CAudioEncoderFilter);
#undef DECLARE_ENCODER
