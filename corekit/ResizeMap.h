#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

// Nearest-neighbour position map: entry i is (i x input length / output length) x gap, the byte offset
// of the input sample that output sample i takes (the start of its span, no centre offset).
class COREKIT_API CResizeMap
{
public:
    CResizeMap() = default;
    CResizeMap(const CResizeMap& other);
    CResizeMap& operator=(const CResizeMap& other);
    virtual ~CResizeMap();

    // Each frees the array when the value changes.
    void SetInputLength(unsigned short length);
    void SetOutputLength(unsigned short length);
    void SetGap(short gap);
    unsigned short GetInputLength() const { return mInputLength; }
    unsigned short GetOutputLength() const { return mOutputLength; }
    short GetGap() const { return mGap; }

    // Builds the array when none exists.
    void Initialize();
    LONG Map(unsigned short i) const { return mMap[i]; }
    // The built array of output-length offsets (null before Initialize or when the output is empty).
    const LONG* GetMap() const { return mMap; }
    void Reset();

private:
    unsigned short mInputLength = 0;
    unsigned short mOutputLength = 0;
    short mGap = 0;
    LONG* mMap = nullptr;
};

// A position map over a base address: entry i is the address start + Map (i).
class COREKIT_API CMemoryMap : public CResizeMap
{
public:
    void SetStart(unsigned char* start) { mStart = start; }
    unsigned char* GetStart() const { return mStart; }
    unsigned char* GetDataPtr(unsigned short i) const { return mStart + Map(i); }
    unsigned char GetData(unsigned short i) const { return *GetDataPtr(i); }

private:
    unsigned char* mStart = nullptr;
};
