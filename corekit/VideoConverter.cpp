#include "corekit/VideoConverter.h"

#include "corekit/ColorSpace.h"
#include "corekit/RgbtoYuvVideoScaler.h"
#include "corekit/RgbVideoScaler.h"
#include "corekit/YuvVideoScaler.h"

#include <algorithm>
#include <new>

CVideoConverter::CVideoConverter()
{
    if (!UColorSpace::sInitialized)
    {
        UColorSpace::Initialize();
    }
}

CVideoConverter::CVideoConverter(const CVideoConverter& other) : CVideoConverter()
{
    CopySettings(other);
}

CVideoConverter& CVideoConverter::operator=(const CVideoConverter& other)
{
    if (this != &other)
    {
        Reset();
        CopySettings(other);
    }
    return *this;
}

CVideoConverter::~CVideoConverter()
{
    // Not virtual dispatch: a subclass is gone by now. Frees what this class owns.
    CVideoConverter::Reset();
}

void CVideoConverter::CopySettings(const CVideoConverter& other)
{
    mOriginalWidth = other.mOriginalWidth;
    mOriginalHeight = other.mOriginalHeight;
    mInputX = other.mInputX;
    mInputY = other.mInputY;
    mInputWidth = other.mInputWidth;
    mInputHeight = other.mInputHeight;
    mInputImageWidth = other.mInputImageWidth;
    mInputImageHeight = other.mInputImageHeight;
    mTargetWidth = other.mTargetWidth;
    mTargetHeight = other.mTargetHeight;
    mOutputX = other.mOutputX;
    mOutputY = other.mOutputY;
    mOutputWidth = other.mOutputWidth;
    mOutputHeight = other.mOutputHeight;
    mOutputImageWidth = other.mOutputImageWidth;
    mOutputImageHeight = other.mOutputImageHeight;
    mInputColor = other.mInputColor;
    mOutputColor = other.mOutputColor;
    mInputTopDown = other.mInputTopDown;
    mOutputTopDown = other.mOutputTopDown;
    mFlip = other.mFlip;
}

#define COREKIT_CONVERTER_SETTER(name, type, member)                                                         \
    void CVideoConverter::name(type value)                                                                   \
    {                                                                                                        \
        if (value != member)                                                                                 \
        {                                                                                                    \
            member = value;                                                                                  \
            Reset();                                                                                         \
        }                                                                                                    \
    }
COREKIT_CONVERTER_SETTER(SetInputX, unsigned short, mInputX)
COREKIT_CONVERTER_SETTER(SetInputY, unsigned short, mInputY)
COREKIT_CONVERTER_SETTER(SetInputWidth, unsigned short, mInputWidth)
COREKIT_CONVERTER_SETTER(SetInputHeight, unsigned short, mInputHeight)
COREKIT_CONVERTER_SETTER(SetInputImageWidth, unsigned short, mInputImageWidth)
COREKIT_CONVERTER_SETTER(SetInputImageHeight, unsigned short, mInputImageHeight)
COREKIT_CONVERTER_SETTER(SetInputColor, EColorFormat, mInputColor)
COREKIT_CONVERTER_SETTER(SetOutputX, unsigned short, mOutputX)
COREKIT_CONVERTER_SETTER(SetOutputY, unsigned short, mOutputY)
COREKIT_CONVERTER_SETTER(SetOutputWidth, unsigned short, mOutputWidth)
COREKIT_CONVERTER_SETTER(SetOutputHeight, unsigned short, mOutputHeight)
COREKIT_CONVERTER_SETTER(SetOutputImageWidth, unsigned short, mOutputImageWidth)
COREKIT_CONVERTER_SETTER(SetOutputImageHeight, unsigned short, mOutputImageHeight)
COREKIT_CONVERTER_SETTER(SetOutputColor, EColorFormat, mOutputColor)
#undef COREKIT_CONVERTER_SETTER

namespace
{
// Makes the whole frame extent along one axis the area; returns whether anything changed.
bool SetWholeExtent(unsigned short& frame, unsigned short& start, unsigned short& length,
                    unsigned short value)
{
    if (value == frame && start == 0 && length == value)
        return false;
    frame = value;
    start = 0;
    length = value;
    return true;
}
} // namespace

void CVideoConverter::SetOriginalWidth(unsigned short width)
{
    if (SetWholeExtent(mOriginalWidth, mInputX, mInputWidth, width))
        Reset();
}

void CVideoConverter::SetOriginalHeight(unsigned short height)
{
    if (SetWholeExtent(mOriginalHeight, mInputY, mInputHeight, height))
        Reset();
}

void CVideoConverter::SetTargetWidth(unsigned short width)
{
    if (SetWholeExtent(mTargetWidth, mOutputX, mOutputWidth, width))
        Reset();
}

void CVideoConverter::SetTargetHeight(unsigned short height)
{
    if (SetWholeExtent(mTargetHeight, mOutputY, mOutputHeight, height))
        Reset();
}

void CVideoConverter::SetInputFormat(EColorFormat color, unsigned short width, unsigned short height)
{
    SetInputColor(color);
    SetOriginalWidth(width);
    SetOriginalHeight(height);
}

void CVideoConverter::SetOutputFormat(EColorFormat color, unsigned short width, unsigned short height)
{
    SetOutputColor(color);
    SetTargetWidth(width);
    SetTargetHeight(height);
}

void CVideoConverter::SetFlip(bool flip)
{
    mFlip = flip;
    DeleteScalers();
}

ULONG CVideoConverter::GetBufferSize(EColorFormat format, unsigned short width, unsigned short height)
{
    const ULONG w = width, h = height;
    switch (format)
    {
        case ColorRgb555:
        case ColorRgb565:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            return w * h * 2;
        case ColorRgb24:
            return h * static_cast<unsigned short>(UColorSpace::GetLineSize(ColorRgb24, width));
        case ColorRgbx32:
        case ColorXbgr32:
        case ColorRgba32:
        case ColorRgb32:
        case ColorAyuv:
            return w * h * 4;
        case ColorIyuv:
        case ColorYv12:
            return w * h * 3 / 2;
        case ColorYvu9:
            return w * h * 9 / 8;
        default:
            return w * h;
    }
}

ULONG CVideoConverter::GetOutputBufferSize() const
{
    if (mOutputImageWidth != 0 && mOutputImageHeight != 0)
    {
        return GetBufferSize(mOutputColor, mOutputImageWidth, mOutputImageHeight);
    }
    return GetBufferSize(mOutputColor, mTargetWidth, mTargetHeight);
}

void CVideoConverter::DeleteScalers()
{
    delete mFirstScaler;
    delete mSecondScaler;
    mFirstScaler = nullptr;
    mSecondScaler = nullptr;
}

void CVideoConverter::FreeBridge()
{
    delete[] mBridgeBuffer;
    mBridgeBuffer = nullptr;
    mBridgeBufferSize = 0;
}

void CVideoConverter::Reset()
{
    DeleteScalers();
    FreeBridge();
}

bool CVideoConverter::Convert(unsigned char* input, unsigned char* output, double /*time*/)
{
    // The scalers of the previous frame are kept while the flip and every setting stay the same;
    // Initialize brings them up to date otherwise.
    const bool flip = mInputTopDown != mOutputTopDown;
    if (flip != mFlip)
    {
        SetFlip(flip);
    }
    Initialize();
    if (!mFirstScaler)
    {
        return false;
    }
    // As freshly built scalers would, black the borders of every frame.
    mFirstScaler->ResetBlacked();
    if (mSecondScaler)
    {
        mSecondScaler->ResetBlacked();
        ScaleWithBridge(input, output);
    }
    else
    {
        ScaleWithoutBridge(input, output);
    }
    return true;
}

void CVideoConverter::Initialize()
{
    EColorFormat bridgeFormat = mOutputColor;
    unsigned short bridgeWidth = 0, bridgeHeight = 0;
    const bool bridge = NeedBridge(bridgeFormat, bridgeWidth, bridgeHeight);

    // Kept scalers serve only while they are of the classes the current colours and bridge call for.
    if (mFirstScaler && ((mSecondScaler != nullptr) != bridge || mBuiltInputColor != mInputColor ||
                         mBuiltOutputColor != mOutputColor || (bridge && mBuiltBridgeColor != bridgeFormat)))
    {
        DeleteScalers();
    }
    if (!mFirstScaler)
    {
        BuildScalers(bridge, bridgeFormat);
        if (!mFirstScaler)
        {
            return;
        }
        mBuiltInputColor = mInputColor;
        mBuiltOutputColor = mOutputColor;
        mBuiltBridgeColor = bridgeFormat;
    }
    InitializeScalers();
    if (bridge)
    {
        InitializeWithBridge(bridgeFormat, bridgeWidth, bridgeHeight);
    }
    else
    {
        InitializeWithoutBridge();
    }
}

bool CVideoConverter::NeedBridge(EColorFormat& format, unsigned short& width, unsigned short& height)
{
    format = mOutputColor;
    if (IsRgbColor(mInputColor) == IsRgbColor(mOutputColor))
    {
        return false;
    }
    if (mOriginalWidth < mTargetWidth)
    {
        width = mOriginalWidth;
        height = std::min(mOriginalHeight, mTargetHeight);
        return true;
    }
    if (mOriginalHeight < mTargetHeight)
    {
        width = mTargetWidth;
        height = mOriginalHeight;
        return true;
    }
    return false;
}

void CVideoConverter::BuildScalers(bool bridge, EColorFormat bridgeFormat)
{
    DeleteScalers();
    if (bridge)
    {
        mFirstScaler = BuildScaler(mInputColor, bridgeFormat);
        mSecondScaler = BuildScaler(bridgeFormat, mOutputColor);
        if (!mSecondScaler)
        {
            // Half a bridge converts nothing.
            DeleteScalers();
        }
    }
    else
    {
        mFirstScaler = BuildScaler(mInputColor, mOutputColor);
    }
}

CVideoScaler* CVideoConverter::BuildScaler(EColorFormat input, EColorFormat output)
{
    const bool rgbIn = IsRgbColor(input), rgb16In = IsRgb16Color(input);
    const bool rgbOut = IsRgbColor(output), rgb16Out = IsRgb16Color(output);
    if (!rgbIn)
    {
        if (!rgbOut)
            return new (std::nothrow) CYuvVideoScaler;
        if (rgb16Out)
            return new (std::nothrow) CYuvtoRgb16VideoScaler;
        return new (std::nothrow) CYuvtoRgbVideoScaler;
    }
    if (rgb16In)
    {
        if (!rgbOut)
            return new (std::nothrow) CRgb16toYuvVideoScaler;
        if (rgb16Out)
            return new (std::nothrow) CRgb16VideoScaler;
        return new (std::nothrow) CRgb16toRgbVideoScaler;
    }
    if (!rgbOut)
        return new (std::nothrow) CRgbtoYuvVideoScaler;
    if (rgb16Out)
        return new (std::nothrow) CRgbtoRgb16VideoScaler;
    return new (std::nothrow) CRgbVideoScaler;
}

void CVideoConverter::InitializeScalers()
{
    if (mFirstScaler)
    {
        mFirstScaler->SetFlip(mFlip);
    }
}

void CVideoConverter::InitializeWithBridge(EColorFormat format, unsigned short width, unsigned short height)
{
    if (!mFirstScaler || !mSecondScaler)
    {
        return;
    }
    CopyInputInfo(mFirstScaler);
    CopyOutputInfo(mSecondScaler);

    mFirstScaler->SetTargetWidth(width);
    mFirstScaler->SetTargetHeight(height);
    mFirstScaler->SetOutputX(0);
    mFirstScaler->SetOutputY(0);
    mFirstScaler->SetOutputWidth(width);
    mFirstScaler->SetOutputHeight(height);
    mSecondScaler->SetOriginalWidth(width);
    mSecondScaler->SetOriginalHeight(height);
    mSecondScaler->SetInputX(0);
    mSecondScaler->SetInputY(0);
    mSecondScaler->SetInputWidth(width);
    mSecondScaler->SetInputHeight(height);

    mFirstScaler->SetOutputColor(format);
    mSecondScaler->SetInputColor(format);

    // One bridge buffer at a time; a kept one of the right size serves the next frame.
    const ULONG size = GetBufferSize(format, width, height);
    if (!mBridgeBuffer || mBridgeBufferSize != size)
    {
        FreeBridge();
        mBridgeBuffer = new (std::nothrow) unsigned char[size == 0 ? 1 : size];
        if (!mBridgeBuffer)
        {
            DeleteScalers();
            return;
        }
        mBridgeBufferSize = size;
    }
    mFirstScaler->SetOutputData(mBridgeBuffer);
    mSecondScaler->SetInputData(mBridgeBuffer);
}

void CVideoConverter::InitializeWithoutBridge()
{
    CopyInputInfo(mFirstScaler);
    CopyOutputInfo(mFirstScaler);
}

void CVideoConverter::CopyInputInfo(CVideoScaler* scaler)
{
    if (!scaler)
    {
        return;
    }
    scaler->SetOriginalWidth(mOriginalWidth);
    scaler->SetOriginalHeight(mOriginalHeight);
    scaler->SetInputX(mInputX);
    scaler->SetInputY(mInputY);
    scaler->SetInputWidth(mInputWidth);
    scaler->SetInputHeight(mInputHeight);
    scaler->SetInputColor(mInputColor);
    scaler->SetInputImageWidth(static_cast<short>(mInputImageWidth));
    scaler->SetInputImageHeight(static_cast<short>(mInputImageHeight));
}

void CVideoConverter::CopyOutputInfo(CVideoScaler* scaler)
{
    if (!scaler)
    {
        return;
    }
    scaler->SetTargetWidth(mTargetWidth);
    scaler->SetTargetHeight(mTargetHeight);
    scaler->SetOutputX(static_cast<short>(mOutputX));
    scaler->SetOutputY(static_cast<short>(mOutputY));
    scaler->SetOutputWidth(mOutputWidth);
    scaler->SetOutputHeight(mOutputHeight);
    scaler->SetOutputColor(mOutputColor);
    scaler->SetOutputImageWidth(static_cast<short>(mOutputImageWidth));
    scaler->SetOutputImageHeight(static_cast<short>(mOutputImageHeight));
}

void CVideoConverter::ScaleWithBridge(unsigned char* input, unsigned char* output)
{
    mFirstScaler->SetInputData(input);
    mSecondScaler->SetOutputData(output);
    mFirstScaler->Scale();
    mSecondScaler->Scale();
}

void CVideoConverter::ScaleWithoutBridge(unsigned char* input, unsigned char* output)
{
    mFirstScaler->SetInputData(input);
    mFirstScaler->SetOutputData(output);
    mFirstScaler->Scale();
}
