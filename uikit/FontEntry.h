#pragma once

// One font of a font combo box: the enumerated description and its font type.

#include "uikit/Export.h"

#include "ui/afx/String.h"
#include "ui/WinGdi.h"

class UIKIT_API CFontEntry
{
public:
    CFontEntry(const ENUMLOGFONTEX& font, DWORD type);
    CFontEntry(const CFontEntry& other) = default;
    CFontEntry& operator=(const CFontEntry& other) = default;
    virtual ~CFontEntry() = default;

    LOGFONT* GetFontInfo() { return &mFont.elfLogFont; }
    // The face name and the script: "DejaVu Sans (Western)".
    CString GetFontName() const;

protected:
    ENUMLOGFONTEX mFont;
    DWORD mType;
};
