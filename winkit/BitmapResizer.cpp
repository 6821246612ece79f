#include "winkit/BitmapResizer.h"

void CBitmapResizer::SetFilePath(const char* path)
{
    if (path && mFilePath == path)
        return;
    mFilePath = path ? path : "";
    mLoaded = false;
    ResetScaler();
}

void CBitmapResizer::SetBitmapWidth(unsigned short width)
{
    if (width == mBitmapWidth)
        return;
    CDcBitmapFeeder::SetBitmapWidth(width);
    ResetScaler();
}

void CBitmapResizer::SetBitmapHeight(unsigned short height)
{
    if (height == mBitmapHeight)
        return;
    CDcBitmapFeeder::SetBitmapHeight(height);
    ResetScaler();
}

void CBitmapResizer::SetNegativeHeight(bool negative)
{
    if (negative == mNegativeHeight)
        return;
    CDcBitmapFeeder::SetNegativeHeight(negative);
    ResetScaler();
}

HBITMAP CBitmapResizer::GetBitmap()
{
    ScaleBitmap();
    return CDcBitmapFeeder::GetBitmap();
}

HDC CBitmapResizer::GetDc()
{
    ScaleBitmap();
    return CDcBitmapFeeder::GetDc();
}

void CBitmapResizer::ResetScaler()
{
    ResetBuffer();
    mScaled = false;
}

void CBitmapResizer::LoadBitmapA()
{
    if (mLoaded)
        return;
    mLoader.Load(mFilePath.c_str());
    mLoaded = true;
}

void CBitmapResizer::ScaleBitmap()
{
    LoadBitmapA();
    if (mScaled)
        return;
    SetConversion(mConverter, mLoader);
    if (unsigned char* bits = mLoader.GetData())
        if (unsigned char* buffer = GetBuffer())
            mConverter.Convert(bits, buffer, 0);
    mScaled = true;
}
