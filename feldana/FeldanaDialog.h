#pragma once

// The program's main window: a modal dialog that owns the document (one video conversion job), shows its
// input in the preview with the output size, aspect ratio and scaling applied, offers the Size presets and
// runs the export: format, export dialog, overwrite prompt, conversion graph, progress, end of conversion.
// The document is loaded from "Feldana.ini" when the dialog opens and saved there when it closes.

#include "graphkit/DirectShowWindow.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "mediamodel/ConvertVideo.h"
#include "mediapanels/AspectRatioPanel.h"
#include "mediapanels/VideoPanel.h"
#include "mediapanels/WmVideoWriterMonitor.h"
#include "uikit/ProgressDialog.h"
#include "uikit/WindowLocator.h"

#include "corekit/Listener.h"
#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"

class CFeldanaDialog : public CDialog, public CListener
{
public:
    explicit CFeldanaDialog(CWnd* parent = nullptr);
    ~CFeldanaDialog() override;

    BOOL OnInitDialog() override;
    // The file-path notification of the input file refreshes the title.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // The converter's completion and the progress dialog's Cancel end the conversion, later.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

    // The export dialog on copies of the document's output; on OK they are the document's and the
    // conversion starts.
    void Export();
    // The overwrite prompt, then the conversion graph with its progress; the conversion runs on while the
    // dialog's loop goes on.
    void StartConversion();
    void RefreshTitle();

    CConvertVideo& GetDocument() { return mDocument; }
    CVideoConverterAdministrator& GetConverter() { return mConverter; }
    CProgressDialog& GetProgressDialog() { return mProgressDialog; }
    CAspectRatioPanel& GetAspectPanel() { return mAspectPanel; }
    CVideoPanel& GetPreview() { return mPreview; }
    bool IsConverting() const { return mConversion != 0; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnFileOpen();
    afx_msg void OnFileClose();
    afx_msg void OnExportAvi();
    afx_msg void OnExportWmv();
    afx_msg void OnButtonExport();
    afx_msg void OnDvdNtscFull720();
    afx_msg void OnDvdNtscFull704();
    afx_msg void OnDvdNtscHalf();
    afx_msg void OnDvdNtscLow();
    afx_msg void OnDvdPalFull720();
    afx_msg void OnDvdPalFull704();
    afx_msg void OnDvdPalHalf();
    afx_msg void OnDvdPalLow();
    afx_msg void OnSvcdNtsc();
    afx_msg void OnSvcdPal();
    afx_msg void OnVcdNtsc();
    afx_msg void OnVcdPal();
    afx_msg void OnDvNtsc();
    afx_msg void OnDvPal();
    // The deferred end of a conversion.
    afx_msg LRESULT OnConversionEnded(WPARAM wParam, LPARAM lParam);

    // "Please open a video file." when there is no input; true when there is one.
    bool CheckInput();
    void ExportAs(ESplitterType container);
    void Preset(EDiscType disc, ETvType tv, int kind);

    CConvertVideo mDocument;
    // Keeps the output file's extension and the Windows Media profile those of the container and version.
    CWmVideoWriterMonitor mOutputMonitor;
    CVideoConverterAdministrator mConverter;
    CProgressDialog mProgressDialog;
    CAspectRatioPanel mAspectPanel;
    CVideoPanel mPreview;
    CWindowLocator mPreviewLocator;
    CWindowLocator mAspectLocator;
    CDirectShowWindow mExportWindow;
    CStatic mPreviewPlaceholder;
    CStatic mAspectPlaceholder;
    HICON mIcon = nullptr;
    // The running conversion's number, 0 while none runs: of the end requests of one conversion (completion
    // and Cancel together) only the first ends it, and none ends a later one.
    WPARAM mConversion = 0;
    WPARAM mLastConversion = 0;

    DECLARE_MESSAGE_MAP()
};
