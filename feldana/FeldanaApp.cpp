#include "feldana/FeldanaApp.h"

#include "feldana/FeldanaDialog.h"
#include "feldana/Resource.h"

#include "ui/afx/App.h"

namespace
{
const ULONG kFeldanaId = 55381;
} // namespace

// Searched after the main dialog's own map; the Edit commands reach the application base's handlers.
BEGIN_MESSAGE_MAP(CFeldanaApp, COstrelDirectShowApp)
ON_COMMAND(ID_APP_ABOUT, About)
ON_COMMAND(ID_HELP_WEBSITE, Web)
ON_COMMAND(ID_DOWNLOAD_DIRECTX, DownloadDirectShow)
ON_COMMAND(ID_DOWNLOAD_WINDOWS_MEDIA_FORMAT, DownloadWindowsMediaFormat)
ON_COMMAND(ID_DOWNLOAD_DIVX_CODEC, DownloadDivxCodec)
END_MESSAGE_MAP()

CFeldanaApp::CFeldanaApp()
{
    // The first application object's id is the process's: every library reads 55381 from here on.
    mApplicationId.SetId(kFeldanaId);
    mSplashBitmap = IDB_FELDANA_SPLASH;
    UFeldanaResources::Join();
}

BOOL CFeldanaApp::InitInstance()
{
    if (!COstrelDirectShowApp::InitInstance())
        return FALSE;
    AfxEnableControlContainer();
    Enable3dControls();

    CFeldanaDialog dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog's window is gone with its modal run; the framework skips its message loop.
    m_pMainWnd = nullptr;
    return FALSE;
}
