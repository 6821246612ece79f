#pragma once

// A persistent file path; its change notification drives the file panels and the preview.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CPersistFile : public CPersistObject
{
    DECLARE_MODEL_CLASS(CPersistFile)

public:
    CPersistFile();
    CPersistFile(const CPersistFile& other) = default;
    ~CPersistFile() override;
    int operator=(const CPersistFile& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The full path; not checked.
    MODEL_TEXT_PROPERTY(FilePath, mFilePath)

    // The path after its last '/', or the whole path without one.
    CString GetFileNameOnly() const;
    // The path before its last '/', or the whole path without one.
    CString GetPathOnly() const;
    // Sets the path with its extension replaced (a dot put before an extension without one; an empty
    // extension removes the old one; an empty path stays empty).
    void ReplaceExtension(const char* extension);

protected:
    CString mFilePath;
};
