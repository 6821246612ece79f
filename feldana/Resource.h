#pragma once

// The program's resources: first in the resource chain, so its ids are found before the libraries'.

#include "win32/Types.h"

enum EFeldanaResource : unsigned int
{
    IDS_ABOUTBOX = 101,
    IDD_FELDANA_DIALOG = 102,
    IDI_FELDANA = 128,
    IDB_FELDANA_SPLASH = 129,
    IDR_FELDANA_MENU = 131,
};

enum EFeldanaControl : unsigned int
{
    IDC_BUTTON_EXPORT = 1028,
    IDC_PREVIEW_AREA = 1029,
    IDC_SETTINGS_AREA = 1035,
    IDC_VIDEO_AREA = 1037,
};

// The system menu's About item; system commands keep their low four bits for the system.
enum EFeldanaSystemCommand : unsigned int
{
    IDM_ABOUTBOX = 16,
};

// Menu commands of the program's own; the framework's standard ids (open, close, exit, edit, about,
// help) come from the framework.
enum EFeldanaCommand : unsigned int
{
    ID_DOWNLOAD_DIRECTX = 32771,
    ID_DVD_NTSC_FULL_720 = 32779,
    ID_HELP_WEBSITE = 32783,
    ID_DVD_NTSC_FULL_704 = 32784,
    ID_DVD_NTSC_HALF = 32785,
    ID_DVD_NTSC_LOW = 32786,
    ID_DVD_PAL_FULL_720 = 32787,
    ID_DVD_PAL_FULL_704 = 32788,
    ID_FILE_EXPORT_AVI = 32789,
    ID_FILE_EXPORT_WMV = 32790,
    ID_DVD_PAL_HALF = 32793,
    ID_VCD_NTSC = 32794,
    ID_VCD_PAL = 32795,
    ID_DV_NTSC = 32796,
    ID_DV_PAL = 32797,
    ID_DVD_PAL_LOW = 32798,
    ID_SVCD_NTSC = 32799,
    ID_SVCD_PAL = 32800,
    ID_DOWNLOAD_DIVX_CODEC = 32801,
    ID_DOWNLOAD_WINDOWS_MEDIA_FORMAT = 32802,
};

// The program's table joins the chain ahead of every library's; the program calls it before its first
// window.
class UFeldanaResources
{
public:
    static void Join();
    static HINSTANCE GetModule();
};
