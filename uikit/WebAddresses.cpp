#include "uikit/WebAddresses.h"

#include "uikit/DirectoryUtils.h"
#include "uikit/IniProfile.h"
#include "uikit/Registry.h"

#include <cstring>
#include <strings.h>

namespace
{
// An http or https address with a host and no control characters.
bool IsWebAddress(const char* address)
{
    if (!address)
        return false;
    size_t scheme = 0;
    if (strncasecmp(address, "http://", 7) == 0)
        scheme = 7;
    else if (strncasecmp(address, "https://", 8) == 0)
        scheme = 8;
    else
        return false;
    // A host must follow.
    char first = address[scheme];
    if (first == '\0' || first == '/' || first == '?' || first == '#')
        return false;
    for (const char* c = address; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    return true;
}
} // namespace

CString UWebAddresses::GetDxDownloadAddress()
{
    return GetAddressByTag("Download DX");
}

CString UWebAddresses::GetWmfDownloadAddress()
{
    return GetAddressByTag("Download WMF");
}

CString UWebAddresses::GetAspiDownloadAddress()
{
    return GetAddressByTag("Download ASPI");
}

CString UWebAddresses::GetOggVorbisDownloadAddress()
{
    return GetAddressByTag("Download OGG Vorbis");
}

CString UWebAddresses::GetAc3DownloadAddress()
{
    return GetAddressByTag("Download AC3");
}

CString UWebAddresses::GetDivxDownloadAddress()
{
    return GetAddressByTag("Download Divx");
}

CString UWebAddresses::GetProductAddress()
{
    return GetAddressByTag("Product");
}

CString UWebAddresses::GetAddressByTag(const char* tag)
{
    CIniProfile profile;
    CString path = UDirectoryUtils::GetAppDirectory() + "settings.ini";
    profile.SetIniFile(path);
    CRegistry setting("Link", tag ? tag : "", &profile);
    CString address = setting.GetTextValue("");
    if (address.IsEmpty())
    {
        address = GetHomePageAddress();
        setting.SetTextValue(address);
    }
    return IsWebAddress(address) ? address : CString();
}

const char* UWebAddresses::GetHomePageAddress()
{
    return "https://www.ostrel.com/";
}
