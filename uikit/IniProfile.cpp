#include "uikit/IniProfile.h"

CIniProfile::CIniProfile() {}

CIniProfile::CIniProfile(const CIniProfile& other) : mIniFile(other.mIniFile) {}

CIniProfile& CIniProfile::operator=(const CIniProfile& other)
{
    mIniFile = other.mIniFile;
    return *this;
}

CIniProfile::~CIniProfile() {}

void CIniProfile::SetIniFile(const char* path)
{
    mIniFile = path;
}

CString& CIniProfile::GetInitFile()
{
    return mIniFile;
}
