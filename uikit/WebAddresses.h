#pragma once

// The product's web and download addresses, kept by tag in section "Link" of "settings.ini" in the
// application folder. A tag without a value gets the home-page address, written into the file.
//
// The file can be edited by anyone, and what it holds is opened with the shell: only http and https
// addresses are handed out. Any other value is refused: the getters then give "", which opens nothing.

#include "uikit/Export.h"

#include "ui/afx/String.h"

class UIKIT_API UWebAddresses
{
public:
    static CString GetDxDownloadAddress();        // "Download DX"
    static CString GetWmfDownloadAddress();       // "Download WMF"
    static CString GetAspiDownloadAddress();      // "Download ASPI"
    static CString GetOggVorbisDownloadAddress(); // "Download OGG Vorbis"
    static CString GetAc3DownloadAddress();       // "Download AC3"
    static CString GetDivxDownloadAddress();      // "Download Divx"
    static CString GetProductAddress();           // "Product"
    static CString GetAddressByTag(const char* tag);

    // The maker's home page: the default of every tag and the page the application's Web command opens.
    static const char* GetHomePageAddress();
};
