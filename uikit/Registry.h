#pragma once

// One named setting: company, application, section and key, kept in the registry under
// root\software\<company>\<application>\<section> (root HKEY_CURRENT_USER, or HKEY_LOCAL_MACHINE), or in
// an ini file ([section] key) when an ini profile is given. Nothing is cached: every call opens, uses and
// closes what it needs. Reads that fail give the caller's default and failed writes are dropped; every
// access in registry mode, reads included, makes the company, application and section keys it misses,
// and without root\software nothing is read or written.

#include "uikit/Export.h"
#include "uikit/IniProfile.h"

#include "ui/afx/String.h"
#include "win32/Types.h"

class UIKIT_API CRegistry
{
public:
    // company and application empty (the defaults below), current user.
    CRegistry(const char* section, const char* key, CIniProfile* profile = nullptr);
    CRegistry(const CRegistry& other);
    CRegistry& operator=(const CRegistry& other);
    virtual ~CRegistry();

    // The profile is borrowed: it must outlive its use here and is never freed by this object.
    void SetIniFile(CIniProfile* profile);
    void SetSection(const char* section);
    void SetKey(const char* key);
    void SetCompany(const char* company);
    void SetApplication(const char* application);
    void SetCurrentUser(bool currentUser);

    // The company, or "Ostrel" when it is empty.
    CString GetCompanyKey();
    // The application, or the registry name of the process-wide application id when it is empty.
    CString GetApplicationKey();

    // root\software\company\application and its section, made where missing; null on failure. The caller
    // closes the key.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey();

    // In the ini file when a profile is set, else in the registry.
    virtual CString GetTextValue(const char* defaultText);
    virtual ULONG GetValue(ULONG defaultValue);
    virtual void SetTextValue(const char* text);
    virtual void SetValue(ULONG value);

    // Texts are REG_SZ with their terminator, numbers REG_DWORD. A text value read as a number is parsed
    // as decimal (or "0x" hex) text.
    virtual CString GetTextValueInRegistry(const char* defaultText);
    virtual ULONG GetValueInRegistry(ULONG defaultValue);
    virtual void SetTextValueInRegistry(const char* text);
    virtual void SetValueInRegistry(ULONG value);

protected:
    CIniProfile* mIniProfile;
    CString mCompany;
    CString mApplication;
    CString mSection;
    CString mKey;
    bool mCurrentUser;
};
