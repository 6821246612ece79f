#pragma once

// The capture devices' area of the library. Internal to the library.

namespace dshow
{
void StartCaptureCategories(); // the video and audio input device categories
} // namespace dshow
