#pragma once

// Ties a folder path, always kept with its trailing separator, to an entry field, a browse button that
// runs the folder prompter and a button that opens the folder in the desktop's shell.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CEntryField;
class CPersistFile;

class MEDIAPANELS_API CDirectoryPathController : public CObjectController
{
public:
    explicit CDirectoryPathController(bool openFile = false);
    CDirectoryPathController(const CDirectoryPathController&) = default;
    CDirectoryPathController& operator=(const CDirectoryPathController&) = default;
    ~CDirectoryPathController() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // Empty; ok is left as it is.
    virtual char* GetText(bool& ok);

    void SetOpenFile(bool openFile) { mOpenFile = openFile; }
    void SetControls(CEntryField* pathField, CButton* browseButton, CButton* exploreButton);
    void SetObject(CPersistFile* file);
    CPersistFile* GetObjectA() const { return mFile; }

    void ReflectFilePath();
    // The field's text with a trailing separator added when it has none (an empty text stays empty).
    void EnterFilePath();
    void PromptFilePath();
    void BrowseDirectory();

protected:
    bool mOpenFile = false;
    CPersistFile* mFile = nullptr;
    CEntryField* mPathField = nullptr;
    CButton* mBrowseButton = nullptr;
    CButton* mExploreButton = nullptr;
};
