#include "winkit/SlideShowFeeder.h"

#include "winkit/BitmapLoader.h"

#include "corekit/VideoScaling.h"

CSlideShowFeeder::CSlideShowFeeder()
{
    mConverter.SetVideoScaling(VideoScalingLetterBox);
}

CSlideShowFeeder::~CSlideShowFeeder()
{
    Reset();
}

void CSlideShowFeeder::Reset()
{
    for (int i = 0; i < mSlides.GetItemCount(); ++i)
        delete static_cast<SSlideFile*>(mSlides.GetAt(i));
    mSlides.RemoveAll();
}

void CSlideShowFeeder::AddFile(const char* path, double duration, double aspectRatio)
{
    auto* slide = new SSlideFile;
    slide->path = path ? path : "";
    slide->duration = duration;
    slide->aspectRatio = aspectRatio;
    mSlides.Add(slide);
}

int CSlideShowFeeder::GetFileCount() const
{
    return mSlides.GetItemCount();
}

SSlideFile* CSlideShowFeeder::GetFile(int index) const
{
    if (index < 0 || index >= mSlides.GetItemCount())
        return nullptr;
    return static_cast<SSlideFile*>(mSlides.GetAt(index));
}

double CSlideShowFeeder::GetStartTime(int index) const
{
    double start = 0;
    for (int i = 0; i < index && i < mSlides.GetItemCount(); ++i)
        start += GetFile(i)->duration;
    return start;
}

bool CSlideShowFeeder::Render(int index, double& start, double& end)
{
    if (GetBitmapWidth() == 0 || GetBitmapHeight() == 0)
        return false;
    unsigned char* buffer = GetBuffer();
    SSlideFile* slide = GetFile(index);
    if (!slide)
        return false;
    start = GetStartTime(index);
    end = start + slide->duration;

    CDcBitmapLoader loader;
    if (!buffer || !loader.Load(slide->path.c_str()) || loader.GetWidth() == 0 || loader.GetHeight() == 0)
        return false;
    int width = loader.GetWidth(), height = loader.GetHeight();
    mConverter.SetInputAspectRatio(
        slide->aspectRatio != 0 ? slide->aspectRatio : double(width) / double(height < 0 ? -height : height));
    mConverter.SetOutputAspectRatio(mAspectRatio);
    SetConversion(mConverter, loader);
    unsigned char* bits = loader.GetData();
    return bits && mConverter.Convert(bits, buffer, start);
}
