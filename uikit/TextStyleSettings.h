#pragma once

// The text style an edit pane remembers, in the registry section "Text" under the application's key.

#include "uikit/Export.h"
#include "uikit/Registry.h"

class UIKIT_API CTextStyleSettings
{
public:
    CTextStyleSettings();
    virtual ~CTextStyleSettings();

    CRegistry mFont;    // "Font": the face name; "Arial" when missing
    CRegistry mCharSet; // "Character Set": 0 when missing
    CRegistry mSize;    // "Size": points; 12 when missing
    CRegistry mBold;    // "Bold", "Italic", "Underline": 0 or 1; 0 when missing
    CRegistry mItalic;
    CRegistry mUnderline;
    CRegistry mAlignment; // "Alignment": PFA_LEFT, PFA_RIGHT or PFA_CENTER; written only
};
