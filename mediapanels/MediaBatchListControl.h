#pragma once

#include "mediapanels/Export.h"

#include "objectviews/ObjectListControl.h"
#include "objectviews/ObjectListDisplay.h"

class CBroadcaster;
class CDirectoryPath;
class CFilePath;
class CFilePlaybackAdministrator;
class CFilePrompter;
class CPath;
class CPointerList;

// The items of a media batch, one row per file to convert. A file chosen in a prompt or dropped on the
// list (folders searched) is probed through the playback administrator and becomes an item when it holds
// the stream the batch wants; the refused ones are named in one message box. The selected file plays
// through the same administrator and opens with the shell on a double click.
class MEDIAPANELS_API CMediaBatchListControl : public CObjectListControl
{
public:
    CMediaBatchListControl();
    ~CMediaBatchListControl() override;

    // Borrowed: it probes the files added and plays the one selected.
    void SetPlaybackAdministrator(CFilePlaybackAdministrator* administrator)
    {
        mAdministrator = administrator;
    }
    CFilePlaybackAdministrator* GetPlaybackAdministrator() const { return mAdministrator; }

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;

    // Probes the file and appends an item of it; base: false.
    virtual bool AddFile(const char* path);
    virtual void InformRejectedFiles(CPointerList* rejected);
    // Files chosen in an open prompt; nothing without an administrator.
    virtual void Add();
    // The selected items, deleted.
    virtual void Remove();
    // Every item, deleted.
    virtual void Clear();
    // The open prompt's filters; base: none.
    virtual void FillFilePrompter(CFilePrompter& prompter);

    // The first selected file from its start, or on from a pause.
    void Play();
    void Pause();
    // Stops and releases the administrator's graph.
    void Stop();
    void ShellOpen();

    void ImportPath(CPointerList* paths, CPointerList* rejected);
    void ImportPath(CPath* path, CPointerList* rejected);
    void ImportPath(CDirectoryPath* folder, CPointerList* rejected);
    void ImportPath(CFilePath* file, CPointerList* rejected);

protected:
    // Probes the file for the wanted stream and appends an item filled from what was found.
    bool ProbeAndAdd(const char* path, bool wantVideo);
    // Tool tips ask for a cell's text with forTip set.
    CString GetCellText(CPersistObject* object, int column, bool forTip, bool videoList);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnItemchanged(NMHDR* header, LRESULT* result);
    void OnDblclk(NMHDR* header, LRESULT* result) override;
    afx_msg void OnDropFiles(HDROP drop);

    DECLARE_MESSAGE_MAP()

    CFilePlaybackAdministrator* mAdministrator = nullptr; // borrowed
};

// The items of an audio batch: duration, sample rate, channels and resolution of each input.
class MEDIAPANELS_API CAudioBatchListControl : public CMediaBatchListControl
{
public:
    CAudioBatchListControl() = default;
    ~CAudioBatchListControl() override;

    void CreateListHeaders() override;
    unsigned GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool forTip) override;
    LONG GetObjectImage(CPersistObject* object) override;
    // Files with sound.
    bool AddFile(const char* path) override;
    void InformRejectedFiles(CPointerList* rejected) override;
    void FillFilePrompter(CFilePrompter& prompter) override;
};

// The items of a video batch: duration, picture size and sound of each input.
class MEDIAPANELS_API CVideoBatchListControl : public CMediaBatchListControl
{
public:
    CVideoBatchListControl() = default;
    ~CVideoBatchListControl() override;

    void CreateListHeaders() override;
    unsigned GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool forTip) override;
    LONG GetObjectImage(CPersistObject* object) override;
    // Files with video.
    bool AddFile(const char* path) override;
    void InformRejectedFiles(CPointerList* rejected) override;
    void FillFilePrompter(CFilePrompter& prompter) override;
};

// A row of a media batch: it follows its item's output file, whose name the row shows.
class MEDIAPANELS_API CMediaBatchListDisplay : public CObjectListDisplay
{
public:
    explicit CMediaBatchListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
    ~CMediaBatchListDisplay() override;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool SetObject(CPersistObject* object) override;
    // The output file's path rewrites the row.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;

protected:
    CBroadcaster* mOutputFile = nullptr; // listened to
};
