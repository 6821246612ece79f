#pragma once

// Ties an audio codec (compressor, sample rate, channels, bits, bit rate) to three combos, two radio
// buttons and a bit-rate combo, offering only the formats the chosen compressor makes. Each reflection
// repopulates and reflects the controls below it, so one call brings everything after it up to date.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"
#include "ui/afx/String.h"

class CAudioCodec;
class CAudioCompressor;

class MEDIAPANELS_API CAudioCodecController : public CObjectController
{
public:
    static const char* k8khzText;
    static const char* k11khzText;
    static const char* k12khzText;
    static const char* k16khzText;
    static const char* k22khzText;
    static const char* k24khzText;
    static const char* k32khzText;
    static const char* k44khzText;
    static const char* k48khzText;
    static const char* k8bitText;
    static const char* k16bitText;
    // The reference compressor: the rates the system's PCM path delivers.
    static const char* kAcmWrapper;

    CAudioCodecController() = default;
    CAudioCodecController(const CAudioCodecController&) = default;
    CAudioCodecController& operator=(const CAudioCodecController&) = default;
    ~CAudioCodecController() override;

    void SetAudioCodec(CAudioCodec* codec);
    CAudioCodec* GetAudioCodec() const { return mObject; }
    void SetControls(CComboBox* codec, CComboBox* sampleRate, CComboBox* bits, CButton* stereo, CButton* mono,
                     CComboBox* bitrate);
    void SetStatics(CStatic* bitsLabel, CStatic* bitrateLabel);

    // The compressor of the codec's audio type; null without a media system, a codec or a compressor.
    CAudioCompressor* GetCompressor();

    void PopulateAudioCodecCombo();
    void PopulateSampleRateCombo();
    void PopulateChannelCount();
    void PopulateBitsPerSampleCombo();
    void PopulateBitrateCombo();
    void AddBitrateChoice(ULONG bitrate);

    void ReflectAudioCodec();
    void ReflectSampleRate();
    void ReflectChannelCount();
    void ReflectBitsPerSample();
    void ReflectBitrate();

    void EnterAudioCodec();
    void EnterSampleRate();
    void EnterMono();
    void EnterStereo();
    void EnterBitsPerSample();
    void EnterBitrate();

    // "%.1f kb/sec" of the kilobits.
    static CString GetBitrateText(ULONG bitrate);
    // The texts of the rates offered (12000 Hz is not one of them: ""), "Mono", "Stereo".
    static CString GetSampleRateText(ULONG rate);
    static CString GetChannelText(unsigned short channels);

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // The rate and channels ("44.1 khz - CD Quality Stereo"), in the scratch ring; the flag is untouched.
    virtual char* GetText(bool& complete);

protected:
    void EnableControls(bool enable);

    CAudioCodec* mObject = nullptr;
    CComboBox* mCodecCombo = nullptr;
    CComboBox* mSampleRateCombo = nullptr;
    CComboBox* mBitsCombo = nullptr;
    CButton* mStereoButton = nullptr;
    CButton* mMonoButton = nullptr;
    CComboBox* mBitrateCombo = nullptr;
    CStatic* mBitsLabel = nullptr;
    CStatic* mBitrateLabel = nullptr;
};
