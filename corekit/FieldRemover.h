#pragma once

#include "corekit/Export.h"
#include "corekit/VideoProcessor.h"

// Removes one field of an interlaced frame in place: each line of the dropped field becomes a copy of
// its partner line in the kept field.
class COREKIT_API CFieldRemover : public CVideoProcessor
{
public:
    CFieldRemover() = default;
    ~CFieldRemover() override = default;

    // A negative height reads the frame from its last line up.
    void SetVideoFrame(unsigned char* frame, EColorFormat format, int width, int height,
                       bool keepSecondField);
    bool GetKeepSecondField() const { return mKeepSecondField; }

    void Process();
    void ProcessSimple();
    void ProcessPlanar();

private:
    // Copies within each line pair, lines counted in the processor's line order from first.
    void RemoveField(unsigned char* first, ptrdiff_t lineSize, size_t bytes);

    bool mKeepSecondField = false;
};
