#pragma once

#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "win32/Types.h"

class CVideoScaler;

// Turns a rectangle of one frame into a rectangle of another, of any size and colour format. A change
// of colour class that also enlarges the picture goes through an intermediate frame (the bridge) in the
// output format at the smaller size, so that the colour conversion runs on the fewer pixels.
//
// The scalers are kept from frame to frame while no setting changes; every Convert brings them up to
// date with the current settings and blacks the borders again, so each frame comes out exactly as from
// freshly built scalers.
class COREKIT_API CVideoConverter
{
public:
    CVideoConverter();
    CVideoConverter(const CVideoConverter& other);
    CVideoConverter& operator=(const CVideoConverter& other);
    virtual ~CVideoConverter();

    // Input side.
    void SetOriginalWidth(unsigned short width);
    void SetOriginalHeight(unsigned short height);
    void SetInputX(unsigned short x);
    void SetInputY(unsigned short y);
    void SetInputWidth(unsigned short width);
    void SetInputHeight(unsigned short height);
    void SetInputImageWidth(unsigned short width);
    void SetInputImageHeight(unsigned short height);
    void SetInputColor(EColorFormat color);
    void SetInputFormat(EColorFormat color, unsigned short width, unsigned short height);
    void SetInputTopDown(bool topDown) { mInputTopDown = topDown; }

    // Output side.
    void SetTargetWidth(unsigned short width);
    void SetTargetHeight(unsigned short height);
    void SetOutputX(unsigned short x);
    void SetOutputY(unsigned short y);
    void SetOutputWidth(unsigned short width);
    void SetOutputHeight(unsigned short height);
    void SetOutputImageWidth(unsigned short width);
    void SetOutputImageHeight(unsigned short height);
    void SetOutputColor(EColorFormat color);
    void SetOutputFormat(EColorFormat color, unsigned short width, unsigned short height);
    void SetOutputTopDown(bool topDown) { mOutputTopDown = topDown; }

    // Deletes both scalers on every call; the bridge buffer stays.
    void SetFlip(bool flip);
    bool GetFlip() const { return mFlip; }

    unsigned short GetOriginalWidth() const { return mOriginalWidth; }
    unsigned short GetOriginalHeight() const { return mOriginalHeight; }
    unsigned short GetInputX() const { return mInputX; }
    unsigned short GetInputY() const { return mInputY; }
    unsigned short GetInputWidth() const { return mInputWidth; }
    unsigned short GetInputHeight() const { return mInputHeight; }
    unsigned short GetInputImageWidth() const { return mInputImageWidth; }
    unsigned short GetInputImageHeight() const { return mInputImageHeight; }
    unsigned short GetTargetWidth() const { return mTargetWidth; }
    unsigned short GetTargetHeight() const { return mTargetHeight; }
    unsigned short GetOutputX() const { return mOutputX; }
    unsigned short GetOutputY() const { return mOutputY; }
    unsigned short GetOutputWidth() const { return mOutputWidth; }
    unsigned short GetOutputHeight() const { return mOutputHeight; }
    unsigned short GetOutputImageWidth() const { return mOutputImageWidth; }
    unsigned short GetOutputImageHeight() const { return mOutputImageHeight; }
    EColorFormat GetInputColor() const { return mInputColor; }
    EColorFormat GetOutputColor() const { return mOutputColor; }
    bool GetInputTopDown() const { return mInputTopDown; }
    bool GetOutputTopDown() const { return mOutputTopDown; }

    // The scalers and the bridge of the current settings; null until a Convert has built them.
    CVideoScaler* GetFirstScaler() const { return mFirstScaler; }
    CVideoScaler* GetSecondScaler() const { return mSecondScaler; }
    unsigned char* GetBridgeBuffer() const { return mBridgeBuffer; }
    ULONG GetBridgeBufferSize() const { return mBridgeBufferSize; }

    // Bytes of a frame of the format and size.
    static ULONG GetBufferSize(EColorFormat format, unsigned short width, unsigned short height);
    ULONG GetOutputBufferSize() const;

    // Deletes both scalers and frees the bridge buffer.
    virtual void Reset();
    // Converts one frame; false when no scaler could be built, in which case nothing is written. The
    // time is for subclasses that follow motion.
    virtual bool Convert(unsigned char* input, unsigned char* output, double time);
    virtual void Initialize();
    // Whether a bridge is needed, and its format (always the output colour) and size.
    virtual bool NeedBridge(EColorFormat& format, unsigned short& width, unsigned short& height);
    virtual void InitializeScalers();
    virtual void InitializeWithBridge(EColorFormat format, unsigned short width, unsigned short height);
    virtual void InitializeWithoutBridge();
    virtual void CopyInputInfo(CVideoScaler* scaler);
    virtual void CopyOutputInfo(CVideoScaler* scaler);
    virtual void ScaleWithBridge(unsigned char* input, unsigned char* output);
    virtual void ScaleWithoutBridge(unsigned char* input, unsigned char* output);

    void BuildScalers(bool bridge, EColorFormat bridgeFormat);
    // The scaler class for the two colour classes; null when it cannot be allocated.
    static CVideoScaler* BuildScaler(EColorFormat input, EColorFormat output);

protected:
    void CopySettings(const CVideoConverter& other);
    void DeleteScalers();
    void FreeBridge();

    unsigned short mOriginalWidth = 0;
    unsigned short mOriginalHeight = 0;
    unsigned short mInputX = 0;
    unsigned short mInputY = 0;
    unsigned short mInputWidth = 0;
    unsigned short mInputHeight = 0;
    unsigned short mInputImageWidth = 0;
    unsigned short mInputImageHeight = 0;
    unsigned short mTargetWidth = 320;
    unsigned short mTargetHeight = 240;
    unsigned short mOutputX = 0;
    unsigned short mOutputY = 0;
    unsigned short mOutputWidth = 320;
    unsigned short mOutputHeight = 240;
    unsigned short mOutputImageWidth = 0;
    unsigned short mOutputImageHeight = 0;
    EColorFormat mInputColor = ColorNone;
    EColorFormat mOutputColor = ColorNone;
    bool mInputTopDown = true;
    bool mOutputTopDown = true;
    bool mFlip = false;
    CVideoScaler* mFirstScaler = nullptr;
    CVideoScaler* mSecondScaler = nullptr;
    unsigned char* mBridgeBuffer = nullptr;
    ULONG mBridgeBufferSize = 0;

private:
    // The colours the scalers were built for, so that a kept scaler of the wrong class is never used.
    EColorFormat mBuiltInputColor = ColorNone;
    EColorFormat mBuiltOutputColor = ColorNone;
    EColorFormat mBuiltBridgeColor = ColorNone;
};
