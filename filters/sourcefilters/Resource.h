#pragma once

// Resource ids of the source filter module.

#define IDS_SCREEN_CAPTURE_TITLE 100
#define IDD_SCREEN_CAPTURE 101

#define IDC_CAPTURE_X 1000
#define IDC_CAPTURE_Y 1001
#define IDC_CAPTURE_WIDTH 1002
#define IDC_CAPTURE_HEIGHT 1003
#define IDC_WANT_CURSOR 1004
#define IDC_CAPTURE_TYPE 1005
