#pragma once

// Ties the path of a file (or, in directory mode, a folder) that is opened or written to an entry field
// and a browse button, which runs the file or folder prompter; the file and its folder can be opened in
// the desktop's shell.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CEntryField;
class CFilePrompter;
class CMediaInfo;
class CPersistFile;

class MEDIAPANELS_API CFilePathController : public CObjectController
{
public:
    // openFile: the prompter opens an existing file; else it asks for a file to write.
    explicit CFilePathController(bool openFile = true);
    CFilePathController(const CFilePathController&) = default;
    CFilePathController& operator=(const CFilePathController&) = default;
    ~CFilePathController() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // The file's name without its folder; an empty name clears ok.
    virtual char* GetText(bool& ok);

    void SetControls(CEntryField* pathField, CButton* browseButton);
    void SetFile(CPersistFile* file);
    CPersistFile* GetFile() const { return mFile; }
    void SetOpenFile(bool openFile) { mOpenFile = openFile; }
    void SetIsDirectory(bool isDirectory) { mIsDirectory = isDirectory; }
    // Which file types the prompter lists: 1 video, 2 audio.
    void SetMediaType(LONG mediaType) { mMediaType = mediaType; }
    // When writing, its container chooses the file type offered; borrowed.
    void SetMediaInfo(CMediaInfo* mediaInfo) { mMediaInfo = mediaInfo; }

    void ReflectFilePath();
    void EnterFilePath();
    void PromptFilePath();
    void FillPrompter(CFilePrompter* prompter);
    void OpenFile();
    void OpenFolder();

protected:
    bool mOpenFile = true;
    bool mIsDirectory = false;
    LONG mMediaType = 1;
    CMediaInfo* mMediaInfo = nullptr;
    CPersistFile* mFile = nullptr;
    CEntryField* mPathField = nullptr;
    CButton* mBrowseButton = nullptr;
};
