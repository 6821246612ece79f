#pragma once

// The application class of every program of the engine that builds graphs: before its first window it
// joins COM on the UI thread, makes the process-wide media system registry (devices, compressors, type
// tables, Windows Media profiles) and checks the runtime it needs; on the way out it tears them down in
// reverse. It also opens the download pages of the components the engine relies on; the programs map
// their menu commands to them.

#include "graphkit/Export.h"

#include "uikit/OstrelApp.h"

class CWindowsMediaSystem;
class StDirectShow;

class GRAPHKIT_API COstrelDirectShowApp : public COstrelApp
{
public:
    COstrelDirectShowApp();
    ~COstrelDirectShowApp() override;
    COstrelDirectShowApp(const COstrelDirectShowApp&) = delete;
    COstrelDirectShowApp& operator=(const COstrelDirectShowApp&) = delete;

    // The base's start, COM, the media system, then the version check: false ends the program.
    BOOL InitInstance() override;
    // The media system before COM, so every profile and device is released while COM still works.
    int ExitInstance() override;

    // Each opens its address of "settings.ini" section "Link" with the shell (http and https only).
    void DownloadDirectShow();
    void DownloadWindowsMediaFormat();
    void DownloadAspi();
    void DownloadOggVorbis();
    void DownloadAc3Decoder();
    void DownloadDivxCodec();

protected:
    StDirectShow* mDirectShow = nullptr;         // owned
    CWindowsMediaSystem* mMediaSystem = nullptr; // owned
    // The Windows Media Format runtime is required at start-up too.
    bool mNeedsWindowsMedia = true;
};
