#include "uikit/Registry.h"

#include "uikit/ApplicationUtils.h"

#include "corekit/ApplicationId.h"
#include "win32/NumberText.h"
#include "win32/Profile.h"
#include "win32/Registry.h"

#include <vector>

namespace
{
const REGSAM kAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY; // 0x2001F

// Opens or makes a subkey with the settings' access; null on failure.
HKEY CreateKey(HKEY parent, const char* name)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &key,
                       &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// A value's bytes as text: up to the first NUL, and terminated even when stored without one.
bool ReadText(HKEY key, const char* name, CString& text, DWORD* type = nullptr)
{
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    if (RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<LPBYTE>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    buffer[size < buffer.size() ? size : buffer.size() - 1] = '\0';
    text = buffer.data();
    return true;
}
} // namespace

CRegistry::CRegistry(const char* section, const char* key, CIniProfile* profile)
    : mIniProfile(profile), mSection(section), mKey(key), mCurrentUser(true)
{
}

CRegistry::CRegistry(const CRegistry& other)
    : mIniProfile(other.mIniProfile), mCompany(other.mCompany), mApplication(other.mApplication),
      mSection(other.mSection), mKey(other.mKey), mCurrentUser(other.mCurrentUser)
{
}

CRegistry& CRegistry::operator=(const CRegistry& other)
{
    mIniProfile = other.mIniProfile;
    mCompany = other.mCompany;
    mApplication = other.mApplication;
    mSection = other.mSection;
    mKey = other.mKey;
    mCurrentUser = other.mCurrentUser;
    return *this;
}

CRegistry::~CRegistry() {}

void CRegistry::SetIniFile(CIniProfile* profile)
{
    mIniProfile = profile;
}

void CRegistry::SetSection(const char* section)
{
    mSection = section;
}

void CRegistry::SetKey(const char* key)
{
    mKey = key;
}

void CRegistry::SetCompany(const char* company)
{
    mCompany = company;
}

void CRegistry::SetApplication(const char* application)
{
    mApplication = application;
}

void CRegistry::SetCurrentUser(bool currentUser)
{
    mCurrentUser = currentUser;
}

CString CRegistry::GetCompanyKey()
{
    return mCompany.IsEmpty() ? CString("Ostrel") : mCompany;
}

CString CRegistry::GetApplicationKey()
{
    return mApplication.IsEmpty() ? UApplicationUtils::GetRegistryName(StApplicationId::Id()) : mApplication;
}

HKEY CRegistry::GetAppRegistryKey()
{
    const CString company = GetCompanyKey();
    const CString application = GetApplicationKey();
    HKEY software = nullptr;
    if (RegOpenKeyEx(mCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, "software", 0, kAccess,
                     &software) != ERROR_SUCCESS)
        return nullptr;
    HKEY companyKey = CreateKey(software, company);
    HKEY applicationKey = companyKey != nullptr ? CreateKey(companyKey, application) : nullptr;
    if (companyKey != nullptr)
        RegCloseKey(companyKey);
    RegCloseKey(software);
    return applicationKey;
}

HKEY CRegistry::GetSectionKey()
{
    HKEY applicationKey = GetAppRegistryKey();
    if (applicationKey == nullptr)
        return nullptr;
    HKEY sectionKey = CreateKey(applicationKey, mSection);
    RegCloseKey(applicationKey);
    return sectionKey;
}

CString CRegistry::GetTextValue(const char* defaultText)
{
    if (mIniProfile == nullptr)
        return GetTextValueInRegistry(defaultText);
    char buffer[1024];
    GetPrivateProfileString(mSection, mKey, defaultText, buffer, 1023, mIniProfile->GetInitFile());
    return buffer;
}

ULONG CRegistry::GetValue(ULONG defaultValue)
{
    if (mIniProfile == nullptr)
        return GetValueInRegistry(defaultValue);
    return GetPrivateProfileInt(mSection, mKey, static_cast<INT>(defaultValue), mIniProfile->GetInitFile());
}

void CRegistry::SetTextValue(const char* text)
{
    if (mIniProfile == nullptr)
    {
        SetTextValueInRegistry(text);
        return;
    }
    // A null text stores "" as the registry does; passed on, it would delete the key.
    WritePrivateProfileString(mSection, mKey, text != nullptr ? text : "", mIniProfile->GetInitFile());
}

void CRegistry::SetValue(ULONG value)
{
    if (mIniProfile == nullptr)
    {
        SetValueInRegistry(value);
        return;
    }
    // Signed decimal text; the reader turns "-1" back into 0xFFFFFFFF.
    const std::string text = UNumberText::FromLong(static_cast<LONG>(value));
    WritePrivateProfileString(mSection, mKey, text.c_str(), mIniProfile->GetInitFile());
}

CString CRegistry::GetTextValueInRegistry(const char* defaultText)
{
    HKEY key = GetSectionKey();
    if (key == nullptr)
        return defaultText;
    CString text;
    const bool found = ReadText(key, mKey, text);
    RegCloseKey(key);
    return found ? text : CString(defaultText);
}

ULONG CRegistry::GetValueInRegistry(ULONG defaultValue)
{
    HKEY key = GetSectionKey();
    if (key == nullptr)
        return defaultValue;
    ULONG result = defaultValue;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueEx(key, mKey, nullptr, &type, nullptr, &size) == ERROR_SUCCESS)
    {
        if (type == REG_SZ || type == REG_EXPAND_SZ)
        {
            CString text;
            ULONG number = 0;
            if (ReadText(key, mKey, text) && UNumberText::ToPattern(text, number))
                result = number;
        }
        else
        {
            DWORD number = 0;
            size = sizeof(number);
            if (RegQueryValueEx(key, mKey, nullptr, nullptr, reinterpret_cast<LPBYTE>(&number), &size) ==
                ERROR_SUCCESS)
                result = number;
        }
    }
    RegCloseKey(key);
    return result;
}

void CRegistry::SetTextValueInRegistry(const char* text)
{
    HKEY key = GetSectionKey();
    if (key == nullptr)
        return;
    const CString value = text;
    RegSetValueEx(key, mKey, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(value)),
                  static_cast<DWORD>(value.GetLength() + 1));
    RegCloseKey(key);
}

void CRegistry::SetValueInRegistry(ULONG value)
{
    HKEY key = GetSectionKey();
    if (key == nullptr)
        return;
    const DWORD number = value;
    RegSetValueEx(key, mKey, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    RegCloseKey(key);
}
