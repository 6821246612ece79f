#include "filters/effectfilters/ColorPropertyPage.h"

#include "filters/common/OutputColorSettings.h"
#include "filters/effectfilters/Resource.h"

#include "ui/WinUser.h"

#include <iterator>

namespace
{
// The list's rows, in order.
const EColorFormat kColors[] = {ColorNone, ColorRgb555, ColorRgb565, ColorRgb24, ColorRgb32, ColorRgba32,
                                ColorAyuv, ColorUyvy,   ColorY411,   ColorY211,  ColorYuy2,  ColorYvyu,
                                ColorIf09, ColorIyuv,   ColorYv12,   ColorYvu9};
} // namespace

CColorPropertyPage::CColorPropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_COLOR, IDS_COLOR_TITLE, IID_IOutputColorSettings)
{
}

void CColorPropertyPage::ReadSettings()
{
    Settings<IOutputColorSettings>()->GetOutputColor(&mColor);
}

void CColorPropertyPage::WriteSettings()
{
    Settings<IOutputColorSettings>()->SetOutputColor(mColor);
}

void CColorPropertyPage::FillControls()
{
    AddRows(IDC_OUTPUT_COLOR, {"Automatic", "RGB555", "RGB565", "RGB24", "RGB32", "RGBA32", "AYUV", "UYVY",
                               "Y411", "Y211", "YUY2", "YVYU", "IF09", "IYUV", "YV12", "YVU9"});
}

void CColorPropertyPage::ShowValues()
{
    int row = -1;
    for (int i = 0; i < int(std::size(kColors)); ++i)
        if (kColors[i] == mColor)
            row = i;
    SelectRow(IDC_OUTPUT_COLOR, row);
}

bool CColorPropertyPage::Command(int id, int code)
{
    if (id != IDC_OUTPUT_COLOR || code != CBN_SELCHANGE)
        return false;
    const int row = SelectedRow(IDC_OUTPUT_COLOR);
    if (row >= 0 && row < int(std::size(kColors)))
        Change(mColor, kColors[row]);
    return true;
}
