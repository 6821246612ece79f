#pragma once

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"

class CButton;
class CEntryCombo;
class CPersistFile;
class CSlideShow;

// Edits a slide show's durations: manual (the seconds per slide chosen or typed) or automatic (shared out
// of the sound track, which only a show with a sound track can be).
class MEDIAPANELS_API CSlideShowController : public CObjectController
{
public:
    enum
    {
        kDurationChoices = 8
    };

    CSlideShowController() = default;
    CSlideShowController(const CSlideShowController&) = default;
    CSlideShowController& operator=(const CSlideShowController&) = default;
    ~CSlideShowController() override;

    // The duration combo's commit; the rest to the listener handling.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    virtual char* GetText(bool& complete);

    // Also listens to the show's sound track file.
    void SetSlideShow(CSlideShow* show);
    CSlideShow* GetSlideShow() const { return mShow; }
    void SetAudioFile(CPersistFile* file);
    void SetControls(CButton* automatic, CButton* manual, CEntryCombo* duration);

    void PopulateDurationCombo();
    void ReflectAudioFile();
    void ReflectAutoDuration();
    void ReflectDuration();
    void EnterAutoDuration();
    void EnterManualDuration();
    void EnterDuration();
    void EnterDurationByEditing();

protected:
    CSlideShow* mShow = nullptr;
    CPersistFile* mAudioFile = nullptr;
    CButton* mManual = nullptr;
    CButton* mAutomatic = nullptr;
    CEntryCombo* mDuration = nullptr;
};
