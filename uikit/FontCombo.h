#pragma once

// A combo box of the installed fonts, one item per face and character set, sorted by name, each drawn in
// its own face at 9 points. Each item owns its CFontEntry.

#include "uikit/DrawComboBox.h"
#include "uikit/Export.h"

#include "ui/WinGdi.h"

class CFontEntry;

class UIKIT_API CFontCombo : public CDrawComboBox
{
public:
    CFontCombo() = default;
    ~CFontCombo() override;

    // Every family of every character set of the combo's device context.
    void LoadFonts();
    // An item for the font, 9 points high, normal weight; returns its index.
    int AddFont(ENUMLOGFONTEX* font, DWORD fontType);
    // The first item whose face equals face byte for byte and whose character set is charSet; -1 when none.
    int GetFontIndex(const char* face, BYTE charSet);
    // Selects that item (no item for -1) and returns its index.
    int SelectFont(const char* face, BYTE charSet);
    // The item's logical font, borrowed; null for -1 or an item without an entry.
    LOGFONT* GetFontInfo(int index);
    LOGFONT* GetFontInfo(const char* face, BYTE charSet);
    LOGFONT* GetSelectedFontInfo();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // By name, byte for byte: an item being added is compared by its text, the others by their entry's name.
    int CompareItem(LPCOMPAREITEMSTRUCT item) override;
    void DeleteItem(LPDELETEITEMSTRUCT item) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    CFontEntry* Entry(int index) const;

    DECLARE_MESSAGE_MAP()
};
