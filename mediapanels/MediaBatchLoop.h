#pragma once

#include "mediapanels/Export.h"

#include "corekit/PointerList.h"
#include "graphkit/DirectShowLoop.h"
#include "uikit/RepeatPrompter.h"
#include "winkit/WindowsProgressAction.h"

class CAudioReader;
class CMediaBatch;

// Converts the items of a media batch one after the other: each item checked first (input and output
// differ; an existing output overwritten only with the user's consent, "Apply to All" answering the
// rest of the run), the items not converted listed at the end, and the progress over the whole batch.
class MEDIAPANELS_API CMediaBatchLoop : public CDirectShowLoop, public CWindowsProgressAction
{
public:
    CMediaBatchLoop() = default;
    ~CMediaBatchLoop() override;

    void SetBatch(CMediaBatch* batch) { mBatch = batch; }
    virtual CMediaBatch* GetBatch() { return mBatch; }
    CAudioReader* GetCurrentItem() const { return mCurrentItem; }

    // The durations summed, the question of "Apply to All" asked again, then the first item started;
    // false when none could be.
    bool Start() override;
    // Stops at once: no list of the items not converted.
    void Cancel() override;
    bool NextItem() override;
    void FailItem() override;
    // One message box naming the items not converted, when there are any.
    void FinishLoop() override;

    // The current item may be written: its output is not its input, and an existing output may go.
    bool ValidateFileItem();
    bool IsLastItem();

    // "Converting 2 out of 3 files... " and the estimate.
    char* GetText() override;
    // Of the last item, the administrator's own estimate; else the loop's over the whole batch.
    char* GetEstimateTime() override;

protected:
    // The fraction of the batch's duration done, with the current item's part of its own (the progress
    // side of the administrator converting it, null without one).
    double GetBatchProgress(CProgressAction* item);
    // Copies the batch and the current item into the administrator, checked first, and starts it.
    template <class TBatch, class TAdministrator>
    bool ProcessItemWith();

    CRepeatPrompter mOverwritePrompter;
    CMediaBatch* mBatch = nullptr;        // borrowed
    CAudioReader* mCurrentItem = nullptr; // borrowed
    double mTotalDuration = 0;            // seconds
    double mDoneDuration = 0;             // seconds
    CPointerList mFailedItems;            // CAudioReader*, borrowed
};

// Each item of an audio batch into an audio file.
class MEDIAPANELS_API CAudioBatchLoop : public CMediaBatchLoop
{
public:
    CAudioBatchLoop() = default;
    ~CAudioBatchLoop() override;

    CDirectShowAdministrator* CreateAdministrator() override;
    bool ProcessItem() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;
};

// Each item of a video batch into a video file.
class MEDIAPANELS_API CVideoBatchLoop : public CMediaBatchLoop
{
public:
    CVideoBatchLoop() = default;
    ~CVideoBatchLoop() override;

    CDirectShowAdministrator* CreateAdministrator() override;
    bool ProcessItem() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;
};
