#pragma once

// The path of an ini file: given to a CRegistry, its values go to that file instead of the registry.

#include "uikit/Export.h"

#include "ui/afx/String.h"

class UIKIT_API CIniProfile
{
public:
    CIniProfile();
    CIniProfile(const CIniProfile& other);
    CIniProfile& operator=(const CIniProfile& other);
    virtual ~CIniProfile();

    void SetIniFile(const char* path);
    CString& GetInitFile();

protected:
    CString mIniFile;
};
