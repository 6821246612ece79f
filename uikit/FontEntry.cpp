#include "uikit/FontEntry.h"

#include <cstring>

CFontEntry::CFontEntry(const ENUMLOGFONTEX& font, DWORD type) : mFont(font), mType(type) {}

CString CFontEntry::GetFontName() const
{
    const LOGFONT& log = mFont.elfLogFont;
    CString face(log.lfFaceName, static_cast<int>(strnlen(log.lfFaceName, LF_FACESIZE)));
    const char* script = reinterpret_cast<const char*>(mFont.elfScript);
    return face + " (" + CString(script, static_cast<int>(strnlen(script, LF_FACESIZE))) + ")";
}
