#include "filters/sourcefilters/QuickTimeTrack.h"

#include "corekit/ColorSpace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CQuickTimeTrack::CQuickTimeTrack(Movie movie, Track track) : mMovie(movie), mTrack(track) {}

bool CQuickTimeTrack::Open()
{
    Close();
    mCurrent = 0;
    return mMovie && mTrack;
}

void CQuickTimeTrack::Close()
{
    mCurrent = 0;
    mLast = 0;
}

double CQuickTimeTrack::GetCurrentTime()
{
    return ToSeconds(mCurrent);
}

bool CQuickTimeTrack::Read(BYTE*, int& size, double&, double&, bool&)
{
    size = 0;
    return false;
}

TimeValue CQuickTimeTrack::ToTime(double seconds) const
{
    const double units = std::max(seconds, 0.0) * mTimeScale + 0.5;
    return units >= 2147483647.0 ? TimeValue(2147483647) : TimeValue(units);
}

double CQuickTimeTrack::ToSeconds(TimeValue time) const
{
    return mTimeScale > 0 ? double(time) / mTimeScale : 0.0;
}

void CQuickTimeTrack::SetCurrentTime(double seconds)
{
    mCurrent = ToTime(seconds);
    PositionChanged();
}

void CQuickTimeTrack::SetStopTime(double seconds)
{
    mStop = ToTime(seconds);
}

double CQuickTimeTrack::GetDuration() const
{
    return ToSeconds(mDuration);
}

TimeValue CQuickTimeTrack::EffectiveStop() const
{
    return mStop == 0 || mStop > mDuration ? mDuration : mStop;
}

double CQuickTimeTrack::GetStopTime() const
{
    return ToSeconds(EffectiveStop());
}

CQuickTimeVideoTrack::CQuickTimeVideoTrack(Movie movie, Track track) : CQuickTimeTrack(movie, track) {}

CQuickTimeVideoTrack::~CQuickTimeVideoTrack()
{
    DisposeWorld();
}

bool CQuickTimeVideoTrack::Open()
{
    if (!CQuickTimeTrack::Open())
        return false;
    Rect box{};
    GetMovieBox(mMovie, &box);
    mWidth = short(box.right - box.left);
    mHeight = short(box.bottom - box.top);
    if (mWidth <= 0 || mHeight <= 0)
        return false;
    mTimeScale = GetMovieTimeScale(mMovie);
    mDuration = GetMovieDuration(mMovie);
    // The rate of the track's own frames: the movie may last longer than its video.
    Media media = GetTrackMedia(mTrack);
    const TimeScale mediaScale = GetMediaTimeScale(media);
    const TimeValue mediaDuration = GetMediaDuration(media);
    const SInt32 samples = GetMediaSampleCount(media);
    mFrameRate = mediaScale > 0 && mediaDuration > 0 && samples > 0
                     ? samples / (double(mediaDuration) / mediaScale)
                     : 0.0;
    return true;
}

void CQuickTimeVideoTrack::Close()
{
    DisposeWorld();
    CQuickTimeTrack::Close();
}

void CQuickTimeVideoTrack::SetColor(EColorFormat color)
{
    if (color == mColor)
        return;
    mColor = color;
    // The next read draws into a world of the new format.
    DisposeWorld();
}

OSType CQuickTimeVideoTrack::GetPixelFormat(EColorFormat color)
{
    switch (color)
    {
        case ColorRgb555:
            return k16LE555PixelFormat;
        case ColorRgb565:
            return k16LE565PixelFormat;
        case ColorRgb24:
            return k24BGRPixelFormat;
        case ColorRgbx32:
            return k32RGBAPixelFormat;
        case ColorXbgr32:
            return k32ABGRPixelFormat;
        case ColorUyvy:
            return kUYVY422PixelFormat;
        case ColorYuy2:
            return kYUVSPixelFormat;
        case ColorYvyu:
            return kYVYU422PixelFormat;
        default:
            return k32BGRAPixelFormat;
    }
}

bool CQuickTimeVideoTrack::MakeWorld()
{
    Rect box{0, 0, mHeight, mWidth};
    if (QTNewGWorld(&mWorld, GetPixelFormat(mColor), &box, nullptr, nullptr, 0) != noErr || !mWorld)
    {
        mWorld = nullptr;
        return false;
    }
    mPixels = GetGWorldPixMap(mWorld);
    if (!mPixels || !LockPixels(mPixels))
    {
        DisposeWorld();
        return false;
    }
    SetMovieGWorld(mMovie, mWorld, nullptr);
    mBase = reinterpret_cast<const BYTE*>(GetPixBaseAddr(mPixels));
    mRowBytes = QTGetPixMapHandleRowBytes(mPixels);
    mBufferSize = mRowBytes * mHeight;
    if (!mBase || mRowBytes <= 0 || GetMoviesError() != noErr)
    {
        DisposeWorld();
        return false;
    }
    return true;
}

void CQuickTimeVideoTrack::DisposeWorld()
{
    if (!mWorld)
        return;
    SetMovieGWorld(mMovie, nullptr, nullptr);
    if (mPixels)
        UnlockPixels(mPixels);
    DisposeGWorld(mWorld);
    mWorld = nullptr;
    mPixels = nullptr;
    mBase = nullptr;
    mRowBytes = 0;
    mBufferSize = 0;
}

bool CQuickTimeVideoTrack::Read(BYTE* destination, int& size, double& start, double& end, bool& continuous)
{
    const int room = std::max(size, 0);
    size = 0;
    if (!mWorld && !MakeWorld())
        return false;
    const TimeValue stop = EffectiveStop();
    if (mCurrent >= stop)
        return false;
    const OSType visual = VisualMediaCharacteristic;
    TimeValue time = -1, duration = 0;
    if (mCurrent == mLast)
    {
        // Reading on: the frame that starts where the previous one ended.
        GetMovieNextInterestingTime(mMovie, nextTimeMediaSample | nextTimeEdgeOK, 1, &visual, mCurrent,
                                    fixed1, &time, &duration);
    }
    else
    {
        // After a seek: the frame shown at the position.
        GetMovieNextInterestingTime(mMovie, nextTimeMediaSample | nextTimeEdgeOK, 1, &visual, mCurrent,
                                    -fixed1, &time, &duration);
        if (time < 0)
            GetMovieNextInterestingTime(mMovie, nextTimeMediaSample | nextTimeEdgeOK, 1, &visual, mCurrent,
                                        fixed1, &time, &duration);
    }
    if (time < 0 || time >= stop)
        return false;
    SetMovieTimeValue(mMovie, time);
    MoviesTask(mMovie, 0);
    if (GetMoviesError() != noErr)
        return false;

    // The world's rows are padded to 16 bytes; a frame's rows are as its colour lays them out.
    const LONG stride = UColorSpace::GetLineSize(mColor, static_cast<unsigned short>(mWidth));
    const LONG rows = stride > 0 ? std::min<LONG>(mHeight, room / stride) : 0;
    const size_t bytes = size_t(std::min<LONG>(stride, mRowBytes));
    for (LONG y = 0; y < rows; ++y)
    {
        BYTE* row = destination + size_t(y) * stride;
        std::memcpy(row, mBase + size_t(y) * mRowBytes, bytes);
        if (bytes < size_t(stride))
            std::memset(row + bytes, 0, size_t(stride) - bytes);
    }
    size = int(rows * stride);
    start = ToSeconds(time);
    end = ToSeconds(time + duration);
    continuous = time == mLast;
    mCurrent = mLast = time + duration;
    return true;
}

CQuickTimeAudioTrack::CQuickTimeAudioTrack(Movie movie, Track track) : CQuickTimeTrack(movie, track)
{
    mSamples = NewHandle(8000);
}

CQuickTimeAudioTrack::~CQuickTimeAudioTrack()
{
    CQuickTimeAudioTrack::Close();
    DisposeHandle(mSamples);
}

bool CQuickTimeAudioTrack::Open()
{
    if (!CQuickTimeTrack::Open() || !mSamples)
        return false;
    Media media = GetTrackMedia(mTrack);
    mTimeScale = GetMediaTimeScale(media);
    mDuration = GetMediaDuration(media);
    auto description = reinterpret_cast<SoundDescriptionHandle>(NewHandle(0));
    if (!description)
        return false;
    GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
    bool opened = false;
    if (GetMoviesError() == noErr &&
        GetHandleSize(reinterpret_cast<Handle>(description)) >= Size(sizeof(SoundDescription)))
    {
        const SoundDescription& sound = **description;
        mFormat = sound.dataFormat;
        mChannels = sound.numChannels;
        mSampleSize = sound.sampleSize;
        mSampleRate = sound.sampleRate >> 16;
        Handle wave = nullptr;
        mWave.clear();
        mVariableCompression = false;
        if (GetSoundDescriptionExtension(description, &wave, siDecompressionParams) == noErr && wave)
        {
            mWave.assign(*wave, *wave + GetHandleSize(wave));
            mVariableCompression = sound.compressionID == variableCompression;
            DisposeHandle(wave);
        }
        SoundComponentData input{0, mFormat, mChannels, mSampleSize, sound.sampleRate, 0, nullptr, 0};
        SoundComponentData output = input;
        output.format = kSoundNotCompressed;
        if (mChannels > 0 && mSampleRate > 0 && SoundConverterOpen(&input, &output, &mConverter) == noErr)
        {
            OSErr set = mWave.empty()
                            ? OSErr(noErr)
                            : SoundConverterSetInfo(mConverter, siDecompressionParams, mWave.data());
            opened = (set == noErr || set == siUnknownInfoType) &&
                     SoundConverterBeginConversion(mConverter) == noErr;
        }
    }
    DisposeHandle(reinterpret_cast<Handle>(description));
    if (!opened)
        Close();
    return opened;
}

void CQuickTimeAudioTrack::Close()
{
    if (mConverter)
        SoundConverterClose(mConverter);
    mConverter = nullptr;
    mPending = false;
    CQuickTimeTrack::Close();
}

void CQuickTimeAudioTrack::PositionChanged()
{
    if (mPending && mConverter)
        SoundConverterBeginConversion(mConverter);
    mPending = false;
}

Boolean CQuickTimeAudioTrack::GiveBlock(SoundComponentDataPtr* data, void* refCon)
{
    auto* track = static_cast<CQuickTimeAudioTrack*>(refCon);
    if (track->mBlockGiven)
        return false;
    track->mBlockGiven = true;
    *data = &track->mBlock.desc;
    return true;
}

bool CQuickTimeAudioTrack::Read(BYTE* destination, int& size, double& start, double& end, bool& continuous)
{
    const UInt32 room = UInt32(std::max(size, 0));
    size = 0;
    if (!mConverter)
        return false;
    if (!mPending)
    {
        continuous = mCurrent == mLast;
        if (mCurrent >= EffectiveStop())
            return false;
        const SInt32 bytesPerSample = std::max<SInt32>(mSampleSize / 8, 1);
        const SInt32 most = mChannels * bytesPerSample * SInt32(mSampleRate) * 4 + 4000;
        TimeValue first = 0, each = 0;
        mReadBytes = 0;
        mReadCount = 0;
        if (GetMediaSample(GetTrackMedia(mTrack), mSamples, most, &mReadBytes, mCurrent, &first, &each,
                           nullptr, nullptr, 0, &mReadCount, nullptr) != noErr ||
            mReadCount <= 0)
            return false;
        mLast = first + mReadCount * each;
        mBlock = {};
        mBlock.desc.flags = kExtendedSoundData;
        mBlock.desc.format = mFormat;
        mBlock.desc.numChannels = mChannels;
        mBlock.desc.sampleSize = mSampleSize;
        mBlock.desc.sampleRate = mSampleRate << 16;
        mBlock.desc.sampleCount = mReadCount;
        mBlock.desc.buffer = reinterpret_cast<Byte*>(*mSamples);
        mBlock.recordSize = sizeof(mBlock);
        mBlock.extendedFlags = kExtendedSoundBufferSizeValid;
        mBlock.bufferSize = mReadBytes;
        mBlockGiven = false;
        mBlockStart = mCurrent;
        mFramesGiven = 0;
    }
    else
        continuous = true;

    UInt32 bytes = 0, frames = 0, flags = 0;
    if (SoundConverterFillBuffer(mConverter, &GiveBlock, this, destination, room, &bytes, &frames, &flags) !=
        noErr)
    {
        mPending = false;
        return false;
    }
    mPending = (flags & kSoundConverterHasLeftOverData) != 0;
    const double blockStart = ToSeconds(mBlockStart);
    start = blockStart + double(mFramesGiven) / mSampleRate;
    mFramesGiven += frames;
    if (mPending)
        end = blockStart + double(mFramesGiven) / mSampleRate;
    else
    {
        // A block may convert to more than its media time (a coded sound's last packet): the block still
        // ends at its media time, and no piece ends before it starts.
        end = std::max(ToSeconds(mLast), start);
        mCurrent = mLast;
    }
    size = int(bytes);
    return true;
}
