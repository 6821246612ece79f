#pragma once

// The folder browser: a title, a folder selected at the start, optionally a new-folder button.

#include "uikit/Export.h"

#include "ui/afx/String.h"

class UIKIT_API CDirectoryPrompter
{
public:
    CDirectoryPrompter() = default;
    CDirectoryPrompter(const CDirectoryPrompter& other) = default;
    CDirectoryPrompter& operator=(const CDirectoryPrompter& other) = default;
    virtual ~CDirectoryPrompter() = default;

    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    void SetDefaultPath(const char* path) { mDefault = path ? path : ""; }
    CString& GetDefaultPath() { return mDefault; }
    void EnableCreate(bool enable) { mCreate = enable; }
    // True when a folder was chosen (GetPath); false on cancel.
    bool Prompt();
    bool PromptSaveAs();
    bool PromptOpen();
    CString& GetPath() { return mPath; }

private:
    CString mTitle;
    CString mDefault;
    bool mCreate = false;
    CString mPath;
};
