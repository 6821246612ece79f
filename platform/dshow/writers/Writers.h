#pragma once

// The writing filters' area of the library: its classes and device categories. Internal to the library.

namespace dshow
{
void StartWriterClasses(); // file writers, muxes, the ASF writer, the compressor categories
void StopWriterClasses();
} // namespace dshow
