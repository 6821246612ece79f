#pragma once

// Resource ids of the timing module.

#define IDS_FRAME_RATE_TITLE 1
#define IDD_PULSE_REGULATOR 102

#define IDC_FRAME_RATE 1000
