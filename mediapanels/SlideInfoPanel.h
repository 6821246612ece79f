/*
 * Declares two dialog panels, of which the first does its editing through two controllers it owns.
 * Its setters and message handlers are one-line forwards: a model goes in through a setter, a
 * user's action through a handler, and the controller concerned does the checking and updating.
 */
#pragma once

#include "mediapanels/Export.h"
#include "mediapanels/SlideInfoController.h"
#include "mediapanels/SlideShowController.h"

#include "ui/afx/Controls.h"
#include "uikit/BitmapWindow.h"
#include "uikit/EntryCombo.h"
#include "uikit/Panel.h"

class CSlideInfo;
class CSlideShow;

// One slide's picture and aspect ratio beside the show's duration settings.
class MEDIAPANELS_API CSlideInfoPanel : public CPanel
{
public:
    explicit CSlideInfoPanel(CWnd* parent = nullptr);
    ~CSlideInfoPanel() override;

    // May be called before the dialog exists: the controller keeps the slide, and OnInitDialog
    // shows it once the controls are there.
    void SetSlideInfo(CSlideInfo* slide) { mSlideController.SetSlideInfo(slide); }
    void SetSlideShow(CSlideShow* show) { mShowController.SetSlideShow(show); }
    CSlideInfoController& GetSlideController() { return mSlideController; }
    CSlideShowController& GetShowController() { return mShowController; }

    CString GetDetailedText(bool& complete) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAspectRatio() { mSlideController.EnterAspectRatio(); }
    afx_msg void OnDuration() { mShowController.EnterDuration(); }
    afx_msg void OnManual() { mShowController.EnterManualDuration(); }
    afx_msg void OnAutomatic() { mShowController.EnterAutoDuration(); }

    DECLARE_MESSAGE_MAP()

    CBitmapWindow mPicture;
    CEntryCombo mAspectCombo;
    CButton mManual;
    CButton mAutomatic;
    CEntryCombo mDurationCombo;
    // Declared after the controls and so destroyed before them: the controls a controller points
    // to outlive it.
    CSlideInfoController mSlideController;
    CSlideShowController mShowController;
};

// A bare panel with a slide-duration combo; it edits nothing by itself.
class MEDIAPANELS_API CSlideShowPanel : public CPanel
{
public:
    explicit CSlideShowPanel(CWnd* parent = nullptr);
    ~CSlideShowPanel() override;

    CString GetDetailedText(bool& complete) override;
};
