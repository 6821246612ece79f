/*
 * Spreads one video type over a type controller and the codec sections, and builds the accordion
 * that holds them. SetVideoType gives the controller the whole type and the child panels the codec
 * and output parts they edit. OnInitDialog depends on its order: the Windows Media panel takes the
 * codec area's place, its top edge becomes the accordion's top line, and the controller gets the
 * sections last. From then on a new file type goes through the controller and ends in a repaint.
 */
#include "mediapanels/VideoOutputPanel.h"

#include "mediapanels/Resource.h"

#include "mediamodel/VideoType.h"
#include "ui/afx/DataExchange.h"
#include "ui/afx/DC.h"
#include "uikit/WindowsUtils.h"

CVideoOutputPanel::CVideoOutputPanel(CWnd* parent) : CPanel(IDD_VIDEO_OUTPUT_PANEL, parent) {}

void CVideoOutputPanel::SetVideoType(CVideoType* type)
{
    mTypeController.SetVideoType(type);
    // The parts are borrowed from the type; a null type is passed on as null parts, which unbinds
    // the children too.
    mVideoPanel.SetVideoCodec(type ? &type->GetVideoCodec() : nullptr);
    mVideoPanel.SetVideoOutput(type ? &type->GetVideoOutput() : nullptr);
    mAudioPanel.SetAudioCodec(type ? &type->GetAudioCodec() : nullptr);
    mWmPanel.SetWmCodec(type ? &type->GetWmCodec() : nullptr);
}

CString CVideoOutputPanel::GetDetailedText(bool& ok)
{
    return mTypeController.GetText(ok);
}

void CVideoOutputPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_CODEC_AREA, mCodecArea);
    DDX_Control(dx, IDC_FILE_TYPE_COMBO, mFileTypeCombo);
}

BOOL CVideoOutputPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mTypeController.SetControls(&mFileTypeCombo);
    mWmPanel.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mWmPanel, &mCodecArea);
    mVideoExpandPanel.SetText("Video:");
    mVideoExpandPanel.SetIndentX(0);
    mAudioExpandPanel.SetText("Audio:");
    mAudioExpandPanel.SetIndentX(0);
    CRect wmPlace;
    // Measured after the swap, so the accordion starts at the height where the codec area stood.
    UWindowsUtils::GetInParentRect(&mWmPanel, &wmPlace);
    mPanelManager.SetParent(this);
    mPanelManager.SetTopLine(wmPlace.top);
    mPanelManager.AddPanel(&mVideoExpandPanel, &mVideoPanel);
    mPanelManager.AddPanel(&mAudioExpandPanel, &mAudioPanel);
    mPanelManager.Arrange();
    mTypeController.SetExpandPanels(&mVideoExpandPanel, &mVideoPanel, &mAudioExpandPanel, &mAudioPanel,
                                    &mWmPanel);
    return TRUE;
}

void CVideoOutputPanel::OnSelchangeFileType()
{
    mTypeController.EnterSplitterType();
    Invalidate();
}

void CVideoOutputPanel::OnPaint()
{
    // Built even when nothing is painted: it validates the update region, without which WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (mVideoExpandPanel.m_hWnd && mVideoExpandPanel.IsWindowVisible())
        mPanelManager.Paint(&dc);
}

BEGIN_MESSAGE_MAP(CVideoOutputPanel, CPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE_COMBO, OnSelchangeFileType)
ON_WM_PAINT()
END_MESSAGE_MAP()
