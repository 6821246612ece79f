// The compressors' own settings and about dialogs, built from templates of their own and shown modally
// through the UI layer.

#include "dshow/base/WideText.h"
#include "dshow/writers/IcmCompressor.h"
#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

extern "C"
{
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <string>

namespace
{

enum
{
    kQualitySlider = 101,
    kQualityValue = 102,
    kKeyFrameLabel = 103,
    kKeyFrameEdit = 104,
    kKeyFrameUnit = 105,
    kAboutName = 111,
    kAboutEncoder = 112,
    kAboutVersion = 113,
};

const DWORD kDialogStyle = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;

const SDialogControl kSettingsControls[] = {
    {"STATIC", -1, "&Quality:", 7, 10, 40, 8, WS_VISIBLE, 0},
    {TRACKBAR_CLASS, kQualitySlider, "", 50, 7, 110, 15, WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0},
    {"STATIC", kQualityValue, "", 165, 10, 28, 8, WS_VISIBLE, 0},
    {"STATIC", kKeyFrameLabel, "&Key frame every", 7, 32, 60, 8, WS_VISIBLE, 0},
    {"EDIT", kKeyFrameEdit, "", 70, 30, 30, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0},
    {"STATIC", kKeyFrameUnit, "frames", 105, 32, 40, 8, WS_VISIBLE, 0},
    {"BUTTON", IDOK, "OK", 88, 56, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", IDCANCEL, "Cancel", 143, 56, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
};

const SDialogControl kAboutControls[] = {
    {"STATIC", kAboutName, "", 7, 7, 186, 8, WS_VISIBLE, 0},
    {"STATIC", kAboutEncoder, "", 7, 20, 186, 8, WS_VISIBLE, 0},
    {"STATIC", kAboutVersion, "", 7, 33, 186, 8, WS_VISIBLE, 0},
    {"BUTTON", IDOK, "OK", 143, 48, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
};

struct SSettingsDialog
{
    double quality;
    LONG keyFrameRate;
    bool keyFrames;
};

struct SAboutDialog
{
    std::string name;
    std::string encoder;
};

void ShowQuality(HWND dialog)
{
    const LRESULT position = SendDlgItemMessage(dialog, kQualitySlider, TBM_GETPOS, 0, 0);
    SetDlgItemInt(dialog, kQualityValue, UINT(position), FALSE);
}

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* settings = reinterpret_cast<SSettingsDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message)
    {
        case WM_INITDIALOG:
        {
            settings = reinterpret_cast<SSettingsDialog*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            SendDlgItemMessage(dialog, kQualitySlider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
            SendDlgItemMessage(dialog, kQualitySlider, TBM_SETPOS, TRUE,
                               LPARAM(std::lround(settings->quality * 100)));
            ShowQuality(dialog);
            SetDlgItemInt(dialog, kKeyFrameEdit, UINT(settings->keyFrameRate), FALSE);
            for (int id : {kKeyFrameLabel, kKeyFrameEdit, kKeyFrameUnit})
                EnableWindow(GetDlgItem(dialog, id), settings->keyFrames);
            return TRUE;
        }
        case WM_HSCROLL:
            ShowQuality(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK && settings)
            {
                settings->quality =
                    double(SendDlgItemMessage(dialog, kQualitySlider, TBM_GETPOS, 0, 0)) / 100.0;
                BOOL read = FALSE;
                const UINT frames = GetDlgItemInt(dialog, kKeyFrameEdit, &read, FALSE);
                if (read && settings->keyFrames)
                    settings->keyFrameRate = LONG(frames);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL)
            {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_INITDIALOG:
        {
            const auto* about = reinterpret_cast<const SAboutDialog*>(lParam);
            SetDlgItemText(dialog, kAboutName, about->name.c_str());
            SetDlgItemText(dialog, kAboutEncoder, about->encoder.c_str());
            SetDlgItemText(dialog, kAboutVersion, (std::string("libavcodec ") + av_version_info()).c_str());
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

} // namespace

bool UCompressorDialogs::Settings(HWND parent, const char16_t* name, double* quality, LONG* keyFrameRate,
                                  bool keyFrames)
{
    const std::string caption = dshowbase::Narrow(name) + " Settings";
    const SDialogTemplate dialog = {0,
                                    nullptr,
                                    kDialogStyle,
                                    0,
                                    0,
                                    0,
                                    200,
                                    77,
                                    nullptr,
                                    nullptr,
                                    caption.c_str(),
                                    8,
                                    "MS Sans Serif",
                                    kSettingsControls,
                                    UINT(std::size(kSettingsControls))};
    SSettingsDialog settings{*quality, *keyFrameRate, keyFrames};
    if (DialogBoxIndirectParam(nullptr, &dialog, parent, SettingsProc, LPARAM(&settings)) != IDOK)
        return false;
    *quality = settings.quality;
    *keyFrameRate = settings.keyFrameRate;
    return true;
}

void UCompressorDialogs::About(HWND parent, const char16_t* name, const char* encoder)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    SAboutDialog about{dshowbase::Narrow(name),
                       std::string("Encoder: ") + (codec && codec->long_name ? codec->long_name : encoder)};
    const std::string caption = "About " + about.name;
    const SDialogTemplate dialog = {0,
                                    nullptr,
                                    kDialogStyle,
                                    0,
                                    0,
                                    0,
                                    200,
                                    69,
                                    nullptr,
                                    nullptr,
                                    caption.c_str(),
                                    8,
                                    "MS Sans Serif",
                                    kAboutControls,
                                    UINT(std::size(kAboutControls))};
    DialogBoxIndirectParam(nullptr, &dialog, parent, AboutProc, LPARAM(&about));
}
