#pragma once

#include "win32/Types.h"

// How a picture of one aspect ratio is put into a frame of another. Stored as a long; any value other
// than scale to fit and pan and scan acts as letter box.
enum TVideoScaling : LONG
{
    VideoScalingScaleToFit = 0, // stretch the whole input over the whole output
    VideoScalingPanScan = 1,    // crop the input to the output aspect
    VideoScalingLetterBox = 2   // shrink the picture into the output with black bars
};
