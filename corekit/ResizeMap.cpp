#include "corekit/ResizeMap.h"

CResizeMap::CResizeMap(const CResizeMap& other)
    : mInputLength(other.mInputLength), mOutputLength(other.mOutputLength), mGap(other.mGap)
{
    if (other.mMap)
    {
        Initialize();
    }
}

CResizeMap& CResizeMap::operator=(const CResizeMap& other)
{
    if (this != &other)
    {
        Reset();
        mInputLength = other.mInputLength;
        mOutputLength = other.mOutputLength;
        mGap = other.mGap;
        Initialize();
    }
    return *this;
}

CResizeMap::~CResizeMap()
{
    Reset();
}

void CResizeMap::SetInputLength(unsigned short length)
{
    if (length != mInputLength)
    {
        Reset();
        mInputLength = length;
    }
}

void CResizeMap::SetOutputLength(unsigned short length)
{
    if (length != mOutputLength)
    {
        Reset();
        mOutputLength = length;
    }
}

void CResizeMap::SetGap(short gap)
{
    if (gap != mGap)
    {
        Reset();
        mGap = gap;
    }
}

void CResizeMap::Initialize()
{
    if (mMap || mOutputLength == 0)
    {
        return;
    }
    mMap = new LONG[mOutputLength];
    // 64-bit products: i x input length exceeds 32 bits for the longest maps.
    for (unsigned int i = 0; i < mOutputLength; i++)
    {
        const int64_t index = static_cast<int64_t>(i) * mInputLength / mOutputLength;
        mMap[i] = static_cast<LONG>(index * mGap);
    }
}

void CResizeMap::Reset()
{
    delete[] mMap;
    mMap = nullptr;
}
