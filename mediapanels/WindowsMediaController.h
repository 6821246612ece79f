#pragma once

// Ties a Windows Media codec to its panel: the versions the media system has profiles of, and the profiles
// of the chosen version that fit the mode (sound and picture, or sound only). The profile can also be
// chosen from a list prompt or stepped through.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CWmCodec;

class MEDIAPANELS_API CWindowsMediaController : public CObjectController
{
public:
    // In audio mode the profiles without video are listed, else those with video; both need audio.
    explicit CWindowsMediaController(bool audioMode = false);
    CWindowsMediaController(const CWindowsMediaController&) = default;
    CWindowsMediaController& operator=(const CWindowsMediaController&) = default;
    ~CWindowsMediaController() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    // The profile's name; ok is left as it is.
    virtual char* GetText(bool& ok);

    void SetWmCodec(CWmCodec* codec);
    CWmCodec* GetWmCodec() const { return mWmCodec; }
    void SetControls(CComboBox* versionCombo, CComboBox* profileCombo);
    // The buttons are kept for the panel; the controller does not use them.
    void SetProfileControls(CStatic* profileName, CButton* selectButton, CButton* previousButton,
                            CButton* nextButton);
    CButton* GetSelectButton() const { return mSelectButton; }
    CButton* GetPreviousButton() const { return mPreviousButton; }
    CButton* GetNextButton() const { return mNextButton; }

    void PopulateVersionCombo();
    void PopulateProfileCombo();
    void ReflectVersion();
    void ReflectProfile();
    void EnterVersion();
    void EnterProfile();
    // The profiles of the list in a selector; the one chosen becomes the codec's.
    void PromptProfile();
    void PreviousProfile();
    void NextProfile();

protected:
    // The profile of that list entry becomes the codec's.
    void SelectProfile(int index);

    bool mAudioMode = false;
    CWmCodec* mWmCodec = nullptr;
    CComboBox* mVersionCombo = nullptr;
    CComboBox* mProfileCombo = nullptr;
    CStatic* mProfileName = nullptr;
    CButton* mSelectButton = nullptr;
    CButton* mPreviousButton = nullptr;
    CButton* mNextButton = nullptr;
};
