/*
 * Runs the main window of a video converter: it takes one input file, shows it in a preview and
 * writes it out as AVI or Windows Media. The document holds the input, the output file and the
 * output settings; the preview, the settings panel and the output monitor are given pointers into
 * it. An export goes through the container choice and the export dialog to StartConversion, which
 * swaps the preview's graph for the converter's. Completion or Cancel comes back as a posted
 * message, and OnConversionEnded swaps them again.
 */
#include "feldana/FeldanaDialog.h"

#include "feldana/Resource.h"
#include "graphkit/DirectShowGraph.h"
#include "mediamodel/ModelCodes.h"
#include "mediapanels/DirectShowBridge.h"
#include "mediapanels/ExportVideoDialog.h"
#include "uikit/AboutDialog.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/CursorGuards.h"
#include "uikit/FilePrompter.h"
#include "uikit/FilePrompterTypes.h"
#include "uikit/PersistStorage.h"
#include "uikit/Registry.h"
#include "uikit/Selector.h"
#include "uikit/SkinFolder.h"
#include "uikit/WindowsUtils.h"
#include "winkit/FileUtils.h"

#include "corekit/ApplicationId.h"
#include "ui/afx/App.h"
#include "ui/afx/DataExchange.h"
#include "ui/afx/DC.h"
#include "ui/afx/Menu.h"

#include <cstring>

namespace
{
// Posted by the end of a conversion, so the graph is released only once its broadcasts are over.
const UINT kConversionEnded = WM_APP + 1;

const char* const kSettingsFile = "Feldana.ini";
} // namespace

BEGIN_MESSAGE_MAP(CFeldanaDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_EXPORT_AVI, OnExportAvi)
ON_COMMAND(ID_FILE_EXPORT_WMV, OnExportWmv)
ON_BN_CLICKED(IDC_BUTTON_EXPORT, OnButtonExport)
ON_COMMAND(ID_DVD_NTSC_FULL_720, OnDvdNtscFull720)
ON_COMMAND(ID_DVD_NTSC_FULL_704, OnDvdNtscFull704)
ON_COMMAND(ID_DVD_NTSC_HALF, OnDvdNtscHalf)
ON_COMMAND(ID_DVD_NTSC_LOW, OnDvdNtscLow)
ON_COMMAND(ID_DVD_PAL_FULL_720, OnDvdPalFull720)
ON_COMMAND(ID_DVD_PAL_FULL_704, OnDvdPalFull704)
ON_COMMAND(ID_DVD_PAL_HALF, OnDvdPalHalf)
ON_COMMAND(ID_DVD_PAL_LOW, OnDvdPalLow)
ON_COMMAND(ID_SVCD_NTSC, OnSvcdNtsc)
ON_COMMAND(ID_SVCD_PAL, OnSvcdPal)
ON_COMMAND(ID_VCD_NTSC, OnVcdNtsc)
ON_COMMAND(ID_VCD_PAL, OnVcdPal)
ON_COMMAND(ID_DV_NTSC, OnDvNtsc)
ON_COMMAND(ID_DV_PAL, OnDvPal)
ON_MESSAGE(kConversionEnded, OnConversionEnded)
END_MESSAGE_MAP()

CFeldanaDialog::CFeldanaDialog(CWnd* parent)
    : CDialog(IDD_FELDANA_DIALOG, parent), mOutputMonitor(false), mProgressDialog(nullptr),
      mAspectPanel(nullptr), mPreview(nullptr)
{
    const LPCSTR icon = MAKEINTRESOURCE(IDI_FELDANA);
    mIcon = ::LoadIcon(AfxFindResourceHandle(icon, RT_GROUP_ICON), icon);

    mOutputMonitor.SetFile(&mDocument.GetOutputFile());
    mOutputMonitor.SetMedia(&mDocument.GetVideoType());

    // The preview keeps its top-left corner and stretches both ways; the settings follow the right edge.
    mPreviewLocator.SetLeft(0);
    mPreviewLocator.SetRight(256);
    mPreviewLocator.SetTop(0);
    mPreviewLocator.SetBottom(256);
    mAspectLocator.SetLeft(256);
    mAspectLocator.SetRight(256);
    mAspectLocator.SetTop(0);
    mAspectLocator.SetBottom(256);

    // The converter's completion and the progress dialog's Cancel come in through ListenToMessage,
    // the input file's new path through Respond.
    mConverter.AddListener(this);
    mProgressDialog.AddListener(this);
    mDocument.GetInputFile().AddListener(this);
}

CFeldanaDialog::~CFeldanaDialog() = default;

void CFeldanaDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_VIDEO_AREA, mExportWindow);
    DDX_Control(dx, IDC_PREVIEW_AREA, mPreviewPlaceholder);
    DDX_Control(dx, IDC_SETTINGS_AREA, mAspectPlaceholder);
}

BOOL CFeldanaDialog::OnInitDialog()
{
    // The base runs DoDataExchange, which binds the placeholder controls; ReplaceWindow below
    // needs them bound.
    CDialog::OnInitDialog();

    CString about;
    about.LoadString(IDS_ABOUTBOX);
    // Without the string or the menu there is no About entry, and the dialog opens all the same.
    if (CMenu* systemMenu = GetSystemMenu(FALSE); systemMenu && !about.IsEmpty())
    {
        systemMenu->AppendMenu(MF_SEPARATOR);
        systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }
    SetIcon(mIcon, TRUE);
    SetIcon(mIcon, FALSE);

    mPreview.SetDrawText("Use menu File | Open to open a video, or drop the video file here.");
    mConverter.SetVideoWindow(&mExportWindow);

    mAspectPanel.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mAspectPanel, &mAspectPlaceholder);
    mPreview.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mPreview, &mPreviewPlaceholder);
    // No file is bound yet: this only fails.
    mPreview.Activate();
    mPreviewLocator.SetWindow(&mPreview);
    mAspectLocator.SetWindow(&mAspectPanel);

    // Loaded before the panels get their pointers, so that they first see the saved settings and
    // not the defaults.
    UPersistStorage::DefaultLoad(mDocument, kSettingsFile);

    mAspectPanel.SetVideoInput(&mDocument.GetVideoInput().GetVideoInfo());
    mAspectPanel.SetVideoOutput(&mDocument.GetVideoType().GetVideoOutput());
    mPreview.SetFile(&mDocument.GetInputFile());
    mPreview.SetVideoInput(&mDocument.GetVideoInput());
    mPreview.SetVideoOutput(&mDocument.GetVideoType().GetVideoOutput());
    // Opens the saved input in the preview.
    mPreview.RefreshVideo();

    RefreshTitle();
    return TRUE;
}

void CFeldanaDialog::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself, so they are masked off first:
    // 0xF063 becomes 0xF060. IDM_ABOUTBOX must therefore end in a zero hex digit, or it would
    // never match.
    if ((id & 0xFFF0) == IDM_ABOUTBOX)
        CAboutDialog::About("Ostrel Feldana");
    else
        CDialog::OnSysCommand(id, lParam);
}

void CFeldanaDialog::OnPaint()
{
    if (!IsIconic())
    {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, mIcon);
}

HCURSOR CFeldanaDialog::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(mIcon);
}

void CFeldanaDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    mPreviewLocator.Move();
    mAspectLocator.Move();
}

void CFeldanaDialog::RefreshTitle()
{
    // A path notification could come before the window exists, as the dialog listens from its
    // constructor on; OnInitDialog sets the title later.
    if (!m_hWnd)
        return;
    CString text = UApplicationUtils::GetApplicationNameWithVersion(StApplicationId::Id());
    const CString name = mDocument.GetInputFile().GetFileNameOnly();
    if (!name.IsEmpty())
        text = text + " - " + name;
    SetWindowText(text);
}

bool CFeldanaDialog::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    // The sender is not looked at, so this code from any broadcaster refreshes the title; the base
    // still gets every notification.
    if (code == NotifyPersistFileFilePath)
        RefreshTitle();
    return CListener::Respond(code, sender, value1, value2);
}

void CFeldanaDialog::OnFileOpen()
{
    CRegistry fileType("Open", "File Type");
    CFilePrompter prompter(&fileType);
    UFilePrompterTypes::FillOpenPrompter(&prompter, 1, 1);
    if (!prompter.PromptOpen(false))
        return;
    CString extension;
    const CString path = prompter.GetFile(0, extension);
    // The preview probes and opens it; the title follows.
    mDocument.GetInputFile().SetFilePath(path);
}

void CFeldanaDialog::OnFileClose()
{
    // An empty path is the state without input: CheckInput refuses the export and the title loses
    // its file name.
    mDocument.GetInputFile().SetFilePath("");
}

bool CFeldanaDialog::CheckInput()
{
    if (!mDocument.GetInputFile().GetFilePath().IsEmpty())
        return true;
    AfxMessageBox("Please open a video file.", MB_OK);
    return false;
}

// The container goes straight into the document before the export dialog opens, so it stays chosen
// even if that dialog is cancelled, and OnButtonExport then offers it preselected.
void CFeldanaDialog::ExportAs(ESplitterType container)
{
    if (!CheckInput())
        return;
    // The output monitor renames the output file and, for Windows Media, picks a profile.
    mDocument.GetVideoType().SetSplitterType(container);
    Export();
}

void CFeldanaDialog::OnExportAvi()
{
    ExportAs(SplitterTypeAvi);
}

void CFeldanaDialog::OnExportWmv()
{
    ExportAs(SplitterTypeWindowsMedia);
}

void CFeldanaDialog::OnButtonExport()
{
    // Checked here as well as in ExportAs, so the format question is not asked when there is
    // nothing to export.
    if (!CheckInput())
        return;
    const LONG container = mDocument.GetVideoType().GetSplitterType();
    CSelector selector(nullptr);
    selector.SetTitle("Export");
    selector.SetPromptText("Which format do you want to export to?");
    selector.AddSelection("AVI", container == SplitterTypeAvi);
    selector.AddSelection("Windows Media", container == SplitterTypeWindowsMedia);
    if (!selector.Prompt())
        return;
    // The answer comes back as the label's text. Anything but exactly "AVI" means Windows Media,
    // so a label changed above has to be changed here too.
    ExportAs(std::strcmp(selector.GetResponseText(), "AVI") == 0 ? SplitterTypeAvi
                                                                 : SplitterTypeWindowsMedia);
}

void CFeldanaDialog::Export()
{
    CExportVideoDialog dialog(nullptr);
    dialog.SetVideoInput(&mDocument.GetVideoInput());
    dialog.SetFile(mDocument.GetOutputFile());
    dialog.SetVideoType(mDocument.GetVideoType());
    if (dialog.DoModal() != IDOK)
        return;
    mDocument.GetOutputFile() = dialog.GetFile();
    mDocument.GetVideoType() = dialog.GetVideoType();
    StartConversion();
}

void CFeldanaDialog::StartConversion()
{
    const CString& path = mDocument.GetOutputFile().GetFilePath();
    // Asked before anything is torn down: answering No leaves the preview and the converter as
    // they are.
    if (UFileUtils::FileExist(path))
    {
        CString text;
        text.Format("%s already exists. Do you want to overwrite?", path);
        if (AfxMessageBox(text, MB_YESNO) != IDYES)
            return;
    }
    StWaitCursor wait;
    UDirectShowBridge::Apply(mDocument, mConverter);
    // One graph at a time: the preview's goes while the conversion's runs.
    mPreview.Deactivate();
    // Play is tried only when Create succeeded; if either fails, control falls through to the
    // cleanup below.
    if (mConverter.Create() && mConverter.Play())
    {
        mConversion = ++mLastConversion;
        mProgressDialog.SetAction(&mConverter);
        mProgressDialog.Start();
        return;
    }
    // The converter lets go before the preview builds its graph again. If the preview cannot come
    // back, the input path is cleared, which leaves the dialog as after OnFileClose.
    mConverter.Release();
    if (!mPreview.Activate())
        mDocument.GetInputFile().SetFilePath("");
}

// Runs inside the sender's broadcast, so it only posts a request, with the number of the
// conversion it belongs to. When idle nothing is posted, yet the message still counts as handled.
bool CFeldanaDialog::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg != MessageGraphComplete && msg != MessageProgressCancelled)
        return CListener::ListenToMessage(msg, a, b);
    // Still inside the graph's own broadcast of its completion: the graph goes once that is over.
    if (m_hWnd && mConversion)
        PostMessage(kConversionEnded, mConversion);
    return true;
}

LRESULT CFeldanaDialog::OnConversionEnded(WPARAM conversion, LPARAM)
{
    // If conversion 4 completes just as Cancel is pressed, two requests carry 4. The first sets
    // the number to 0 and the second stops here; should 5 be running by then, 4 does not match it
    // either.
    if (!mConversion || conversion != mConversion)
        return 0;
    // Cleared before the calls below, so a completion or cancel they broadcast finds no conversion
    // and posts nothing.
    mConversion = 0;
    mConverter.Stop();
    mConverter.Release();
    // The input again, paused on its first picture.
    mPreview.Activate();
    mProgressDialog.End();
    return 0;
}

void CFeldanaDialog::OnClose()
{
    mPreview.SetAudioInfo(nullptr);
    mConverter.Stop();
    mConverter.Release();
    // A conversion cut short by the close leaves no progress window behind.
    if (mConversion)
    {
        // An end request still in the queue now finds 0 and does nothing.
        mConversion = 0;
        mProgressDialog.End();
    }
    UPersistStorage::DefaultSave(mDocument, kSettingsFile);
    CSkinFolder::SaveAll();
    CDialog::OnClose();
}

// Changes the same video output object that the preview and the settings panel were given in
// OnInitDialog. Kinds run from 0 to 3 and differ only for DVD.
void CFeldanaDialog::Preset(EDiscType disc, ETvType tv, int kind)
{
    mDocument.GetVideoType().GetVideoOutput().ShortCut(disc, tv, kind);
}

// The DVD handlers count down 3, 2, 1, 0 for full 720, full 704, half and low, in the same order
// for PAL.
void CFeldanaDialog::OnDvdNtscFull720()
{
    Preset(DiscTypeDvd, TvTypeNtsc, 3);
}

void CFeldanaDialog::OnDvdNtscFull704()
{
    Preset(DiscTypeDvd, TvTypeNtsc, 2);
}

void CFeldanaDialog::OnDvdNtscHalf()
{
    Preset(DiscTypeDvd, TvTypeNtsc, 1);
}

void CFeldanaDialog::OnDvdNtscLow()
{
    Preset(DiscTypeDvd, TvTypeNtsc, 0);
}

void CFeldanaDialog::OnDvdPalFull720()
{
    Preset(DiscTypeDvd, TvTypePal, 3);
}

void CFeldanaDialog::OnDvdPalFull704()
{
    Preset(DiscTypeDvd, TvTypePal, 2);
}

void CFeldanaDialog::OnDvdPalHalf()
{
    Preset(DiscTypeDvd, TvTypePal, 1);
}

void CFeldanaDialog::OnDvdPalLow()
{
    Preset(DiscTypeDvd, TvTypePal, 0);
}

// From here on there is one command for each disc type and TV system, so the kind is 0 throughout.
void CFeldanaDialog::OnSvcdNtsc()
{
    Preset(DiscTypeSvcd, TvTypeNtsc, 0);
}

void CFeldanaDialog::OnSvcdPal()
{
    Preset(DiscTypeSvcd, TvTypePal, 0);
}

void CFeldanaDialog::OnVcdNtsc()
{
    Preset(DiscTypeVcd, TvTypeNtsc, 0);
}

void CFeldanaDialog::OnVcdPal()
{
    Preset(DiscTypeVcd, TvTypePal, 0);
}

void CFeldanaDialog::OnDvNtsc()
{
    Preset(DiscTypeDv, TvTypeNtsc, 0);
}

void CFeldanaDialog::OnDvPal()
{
    Preset(DiscTypeDv, TvTypePal, 0);
}
