#pragma once

// Resource ids of the preview panel and the aspect-ratio panel (the scaling combo is the shared
// IDC_SCALING_COMBO of mediapanels/Resource.h).

enum EPreviewDialog : unsigned int
{
    IDD_VIDEO_PANEL = 11021,
    IDD_ASPECT_RATIO_PANEL = 11022,
};

enum EPreviewControl : int
{
    IDC_VIDEO_WINDOW = 11013,
    IDC_PLAYBACK_PLACEHOLDER = 11107,
    IDC_INPUT_ASPECT_RATIO = 11100,
    IDC_OUTPUT_ASPECT_RATIO = 11101,
    IDC_RESET_ASPECT_RATIO = 11108,
};
