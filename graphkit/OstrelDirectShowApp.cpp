#include "graphkit/OstrelDirectShowApp.h"

#include "graphkit/DirectShowInterface.h"
#include "graphkit/WindowsMediaSystem.h"

#include "uikit/DirectShow.h"
#include "uikit/ShellUtils.h"
#include "uikit/WebAddresses.h"

COstrelDirectShowApp::COstrelDirectShowApp() = default;

COstrelDirectShowApp::~COstrelDirectShowApp()
{
    // A program ended without ExitInstance (a failed start in a test) still frees both, in order.
    delete mMediaSystem;
    delete mDirectShow;
}

BOOL COstrelDirectShowApp::InitInstance()
{
    if (!COstrelApp::InitInstance())
        return FALSE;
    mDirectShow = new StDirectShow();
    mMediaSystem = new CWindowsMediaSystem();
    return UDirectShowInterface::CheckValidVersion(mNeedsWindowsMedia) ? TRUE : FALSE;
}

int COstrelDirectShowApp::ExitInstance()
{
    delete mMediaSystem;
    mMediaSystem = nullptr;
    delete mDirectShow;
    mDirectShow = nullptr;
    return COstrelApp::ExitInstance();
}

// The addresses come from a file anyone can edit: the getters give only http and https addresses, and
// an empty text opens nothing.
void COstrelDirectShowApp::DownloadDirectShow()
{
    UShellUtils::Open(UWebAddresses::GetDxDownloadAddress());
}

void COstrelDirectShowApp::DownloadWindowsMediaFormat()
{
    UShellUtils::Open(UWebAddresses::GetWmfDownloadAddress());
}

void COstrelDirectShowApp::DownloadAspi()
{
    UShellUtils::Open(UWebAddresses::GetAspiDownloadAddress());
}

void COstrelDirectShowApp::DownloadOggVorbis()
{
    UShellUtils::Open(UWebAddresses::GetOggVorbisDownloadAddress());
}

void COstrelDirectShowApp::DownloadAc3Decoder()
{
    UShellUtils::Open(UWebAddresses::GetAc3DownloadAddress());
}

void COstrelDirectShowApp::DownloadDivxCodec()
{
    UShellUtils::Open(UWebAddresses::GetDivxDownloadAddress());
}
