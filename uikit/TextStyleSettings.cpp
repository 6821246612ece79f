#include "uikit/TextStyleSettings.h"

CTextStyleSettings::CTextStyleSettings()
    : mFont("Text", "Font"), mCharSet("Text", "Character Set"), mSize("Text", "Size"), mBold("Text", "Bold"),
      mItalic("Text", "Italic"), mUnderline("Text", "Underline"), mAlignment("Text", "Alignment")
{
}

CTextStyleSettings::~CTextStyleSettings() = default;
