#pragma once

// The open and save prompts: a list of filters, multiple choice on request, and the last filter chosen
// kept in a registry value. Chosen files accumulate over prompts.

#include "uikit/Export.h"

#include "corekit/PointerList.h"
#include "ui/afx/String.h"

#include <string>

class CRegistry;

class UIKIT_API CFilePrompter
{
public:
    // filterIndexValue is borrowed; null keeps no filter index.
    explicit CFilePrompter(CRegistry* filterIndexValue = nullptr);
    // A copy holds copies of the filters and chosen files.
    CFilePrompter(const CFilePrompter& other);
    CFilePrompter& operator=(const CFilePrompter& other);
    virtual ~CFilePrompter();

    void SetDefault(const char* fileName);
    // A pattern that does not start with '*' gets "*." in front ("avi" becomes "*.avi").
    void AddFilter(const char* pattern, const char* description);
    bool PromptSaveAs();
    bool PromptOpen(bool multiple);

    int GetSelectedCount() const { return mChosen.GetItemCount(); }
    // The chosen path, and its extension in extension; empty out of range.
    CString GetFile(int index, CString& extension) const;

private:
    struct SPair
    {
        CString first;
        CString second;
    };
    // The filter list in the prompt's form: description, pattern, each NUL-terminated, then a NUL.
    std::string BuildFilter(bool withAllFiles) const;
    CString FirstExtension() const;
    DWORD ReadFilterIndex() const;
    void Choose(const CString& path);
    static void Copy(const CPointerList& from, CPointerList& to);
    static void Free(CPointerList& pairs);

    CRegistry* mRegistry;
    CPointerList mFilters; // SPair {pattern, description}
    CPointerList mChosen;  // SPair {path, extension}
    CString mDefault;
};
