/*
 * Declares the controller that listens to one CAudioInfo and writes what it reports into controls
 * owned by someone else. There are Reflect methods but no Enter methods, so data flows from the
 * stream to the controls and not back.
 */
#pragma once

// Shows the facts of an audio stream read-only: the rate as text, stereo or mono as radio buttons, the bits.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CAudioInfo;

class MEDIAPANELS_API CAudioInfoController : public CObjectController
{
public:
    // Shared texts for the nine rates, taken from the UAudioTexts table.
    static const char* k8khzText;
    static const char* k11khzText;
    static const char* k12khzText;
    static const char* k16khzText;
    static const char* k22khzText;
    static const char* k24khzText;
    static const char* k32khzText;
    static const char* k44khzText;
    static const char* k48khzText;

    CAudioInfoController() = default;
    CAudioInfoController(const CAudioInfoController&) = default;
    CAudioInfoController& operator=(const CAudioInfoController&) = default;
    ~CAudioInfoController() override;

    void SetAudioInfo(CAudioInfo* info);
    CAudioInfo* GetAudioInfo() const { return mObject; }
    // Keeps the pointers only, so the controls must outlive their use here. A null pointer is
    // allowed, and that control is then skipped.
    void SetControls(CStatic* sampleRate, CButton* stereo, CButton* mono, CStatic* bits);

    void ReflectSampleRate();
    void ReflectChannelCount();
    void ReflectBitsPerSample();

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    // The empty text.
    virtual char* GetText(bool& complete);

protected:
    CStatic* mSampleRateText = nullptr;
    CButton* mStereoButton = nullptr;
    CButton* mMonoButton = nullptr;
    CStatic* mBitsText = nullptr;
    // The stream on show, not owned; null while nothing is bound.
    CAudioInfo* mObject = nullptr;
};
