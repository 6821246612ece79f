#include "ModelStream.h"

#include "corekit/PersistStorage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Notes where the field that was just appended starts.
CExpectedStream& CExpectedStream::Field(size_t size, bool isDouble)
{
    mFields.push_back({mBytes.size() - size, size, isDouble});
    return *this;
}

CExpectedStream& CExpectedStream::ULong(ULONG v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        mBytes.push_back(static_cast<unsigned char>(v >> shift));
    return Field(4);
}

CExpectedStream& CExpectedStream::Long(LONG v)
{
    return ULong(static_cast<ULONG>(v));
}

CExpectedStream& CExpectedStream::UShort(USHORT v)
{
    mBytes.push_back(static_cast<unsigned char>(v >> 8));
    mBytes.push_back(static_cast<unsigned char>(v));
    return Field(2);
}

CExpectedStream& CExpectedStream::UChar(unsigned char v)
{
    mBytes.push_back(v);
    return Field(1);
}

CExpectedStream& CExpectedStream::Bool(bool v)
{
    mBytes.push_back(v ? 1 : 0);
    return Field(1);
}

CExpectedStream& CExpectedStream::Double(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    for (int i = 0; i < 8; ++i)
        mBytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    return Field(8, true);
}

CExpectedStream& CExpectedStream::Text(const char* text)
{
    const size_t length = std::strlen(text) + 1;
    ULong(static_cast<ULONG>(length));
    mBytes.insert(mBytes.end(), text, text + length);
    return Field(length);
}

CExpectedStream& CExpectedStream::Header(const CPersistObject& object)
{
    return ULong(object.GetObjectSerial()).ULong(object.GetObjectId()).ULong(1000);
}

bool CExpectedStream::Matches(const std::vector<unsigned char>& actual, double tolerance,
                              std::string& difference) const
{
    if (actual.size() != mBytes.size())
    {
        difference = "size " + std::to_string(actual.size()) + ", expected " + std::to_string(mBytes.size());
        return false;
    }
    for (const SField& field : mFields)
    {
        const auto expectedField = mBytes.begin() + static_cast<long>(field.offset);
        const auto actualField = actual.begin() + static_cast<long>(field.offset);
        if (std::equal(expectedField, expectedField + static_cast<long>(field.size), actualField))
            continue;
        if (field.isDouble)
        {
            double expected = 0;
            double got = 0;
            std::memcpy(&expected, &mBytes[field.offset], 8);
            std::memcpy(&got, &actual[field.offset], 8);
            if (std::fabs(expected - got) <= tolerance)
                continue;
        }
        difference = "the field at byte " + std::to_string(field.offset);
        return false;
    }
    return true;
}

std::vector<unsigned char> SavedBytes(const CPersistObject& object)
{
    CPersistStorage storage;
    object.Save(storage);
    ULONG size = 0;
    const unsigned char* data = storage.GetData(size);
    std::vector<unsigned char> plain(data, data + size);
    for (unsigned char& b : plain)
        b = CPersistStorage::sLoadLookup[b];
    return plain;
}

bool LoadBytes(CPersistObject& object, const std::vector<unsigned char>& plain)
{
    std::vector<unsigned char> stored(plain);
    for (unsigned char& b : stored)
        b = CPersistStorage::sSaveLookup[b];
    CPersistStorage storage;
    storage.SetData(stored.data(), static_cast<ULONG>(stored.size()));
    return object.Load(storage);
}

bool CNotifyLog::Respond(LONG code, CBroadcaster* sender, LONG_PTR, LONG_PTR)
{
    mCodes.push_back(code);
    mSenders.push_back(sender);
    return true;
}

std::string CodeText(LONG code)
{
    if (code == NotifyObjectLoaded)
        return "loaded";
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((static_cast<ULONG>(code) >> shift) & 0xFF);
    return text;
}

std::vector<std::string> CodeTexts(const std::vector<LONG>& codes)
{
    std::vector<std::string> texts;
    for (LONG code : codes)
        texts.push_back(CodeText(code));
    return texts;
}

const SConvertValues kDefaultConvertValues = {
    1,                                                                    // output splitter: AVI
    0,     44100, 1,         16, 2,     1048576,   false,                 // audio codec
    false, 8,     "",                                                     // keep info, Windows Media codec
    320,   240,   4.0 / 3.0, 0,  29.97, 4.0 / 3.0, false, false, true, 2, // video output
    9,     75,    false,                                                  // video codec
    "",    "",                                                            // output and input file
    1,     0.0,   0,         0,  0,     0,         0,     0,     0.0,  0, 0.0, 0.0, // input description
};

const SConvertValues kChangedConvertValues = {
    4, // Windows Media
    6,
    22050,
    2,
    8,
    15,
    128000,
    true, // audio codec
    true,
    9,
    "Windows Media Video 8 for Local Area Network (384 Kbps)",
    720,
    576,
    16.0 / 9.0,
    12,
    25.0,
    1.5,
    true,
    true,
    false,
    0,
    13,
    100,
    true,
    "/home/u/out/clip.wmv",
    "/home/u/in/clip one.avi",
    1,
    12.5,
    2,
    48000,
    2,
    16,
    640,
    480,
    4.0 / 3.0,
    4,
    29.97,
    1.7,
};

void ApplyValues(CConvertVideo& job, const SConvertValues& v)
{
    CVideoType& type = job.GetVideoType();
    type.SetSplitterType(v.outputSplitter);
    CAudioCodec& codec = type.GetAudioCodec();
    codec.CAudioInfo::SetAudioType(v.codecInfoAudioType);
    codec.SetSampleRate(v.codecSampleRate);
    codec.SetChannelCount(v.codecChannels);
    codec.SetBitsPerSample(v.codecBits);
    codec.SetAudioType(v.codecAudioType);
    codec.SetBitrate(v.codecBitrate);
    codec.SetAsIs(v.codecAsIs);
    codec.SetKeepInfo(v.codecKeepInfo);
    type.GetWmCodec().SetVersion(v.wmVersion);
    type.GetWmCodec().SetProfile(v.wmProfile);
    // The original aspect ratio sets the aspect ratio: the latter comes last.
    CVideoOutput& output = type.GetVideoOutput();
    output.SetWidth(v.outWidth);
    output.SetHeight(v.outHeight);
    output.SetVideoType(v.outVideoType);
    output.SetFrameRate(v.outFrameRate);
    output.SetOriginalAspectRatio(v.outOriginalAspect);
    output.SetAspectRatio(v.outAspect);
    output.SetKeepSize(v.outKeepSize);
    output.SetKeepFrameRate(v.outKeepFrameRate);
    output.SetRegulateTimecode(v.outRegulate);
    output.SetScaling(v.outScaling);
    type.GetVideoCodec().SetVideoType(v.videoCodecType);
    type.GetVideoCodec().SetQuality(v.videoCodecQuality);
    type.GetVideoCodec().SetAsIs(v.videoCodecAsIs);
    job.GetOutputFile().SetFilePath(v.outputPath);
    job.GetInputFile().SetFilePath(v.inputPath);
    CVideoInput& input = job.GetVideoInput();
    input.SetSplitterType(v.inSplitter);
    input.SetDuration(v.inDuration);
    input.GetAudioInfo().SetAudioType(v.inAudioType);
    input.GetAudioInfo().SetSampleRate(v.inSampleRate);
    input.GetAudioInfo().SetChannelCount(v.inChannels);
    input.GetAudioInfo().SetBitsPerSample(v.inBits);
    CVideoInfo& video = input.GetVideoInfo();
    video.SetOriginalAspectRatio(v.inOriginalAspect);
    video.SetAspectRatio(v.inAspect);
    video.SetWidth(v.inWidth);
    video.SetHeight(v.inHeight);
    video.SetVideoType(v.inVideoType);
    video.SetFrameRate(v.inFrameRate);
}

void ExpectVideoType(CExpectedStream& s, const CVideoType& type, const SConvertValues& v)
{
    s.Header(type).Long(v.outputSplitter);
    s.Header(type.GetAudioCodec())
        .Long(v.codecInfoAudioType)
        .ULong(v.codecSampleRate)
        .UShort(v.codecChannels)
        .UShort(v.codecBits)
        .Long(v.codecAudioType)
        .ULong(v.codecBitrate)
        .Bool(v.codecAsIs)
        .Bool(v.codecKeepInfo);
    s.Header(type.GetWmCodec()).UShort(v.wmVersion).Text(v.wmProfile);
    s.Header(type.GetVideoOutput())
        .UShort(v.outWidth)
        .UShort(v.outHeight)
        .Double(v.outAspect)
        .Long(v.outVideoType)
        .Double(v.outFrameRate)
        .Double(v.outOriginalAspect)
        .Bool(v.outKeepSize)
        .Bool(v.outKeepFrameRate)
        .Bool(v.outRegulate)
        .Long(v.outScaling);
    s.Header(type.GetVideoCodec()).Long(v.videoCodecType).UChar(v.videoCodecQuality).Bool(v.videoCodecAsIs);
}

void ExpectVideoInput(CExpectedStream& s, const CVideoInput& input, const SConvertValues& v)
{
    s.Header(input).Long(v.inSplitter).Double(v.inDuration);
    s.Header(input.GetAudioInfo())
        .Long(v.inAudioType)
        .ULong(v.inSampleRate)
        .UShort(v.inChannels)
        .UShort(v.inBits);
    s.Double(v.inDuration);
    s.Header(input.GetVideoInfo())
        .UShort(v.inWidth)
        .UShort(v.inHeight)
        .Double(v.inAspect)
        .Long(v.inVideoType)
        .Double(v.inFrameRate)
        .Double(v.inOriginalAspect);
}

void ExpectFile(CExpectedStream& s, const CPersistFile& file, const char* path)
{
    s.Header(file).Text(path);
}

CExpectedStream ExpectedStream(const CConvertVideo& job, const SConvertValues& v)
{
    CExpectedStream s;
    s.Header(job);
    ExpectVideoType(s, job.GetVideoType(), v);
    ExpectFile(s, job.GetOutputFile(), v.outputPath);
    ExpectFile(s, job.GetInputFile(), v.inputPath);
    ExpectVideoInput(s, job.GetVideoInput(), v);
    return s;
}

namespace
{
void Real(std::string& out, const char* name, double v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", v);
    out += std::string(name) + "=" + text + "\n";
}

void Number(std::string& out, const char* name, unsigned long long v)
{
    out += std::string(name) + "=" + std::to_string(v) + "\n";
}

void Line(std::string& out, const char* name, const CString& v)
{
    out += std::string(name) + "=" + static_cast<const char*>(v) + "\n";
}
} // namespace

std::string Dump(const CConvertVideo& job)
{
    const CVideoType& type = job.GetVideoType();
    const CAudioCodec& codec = type.GetAudioCodec();
    const CVideoOutput& output = type.GetVideoOutput();
    const CVideoCodec& videoCodec = type.GetVideoCodec();
    const CVideoInput& input = job.GetVideoInput();
    const CAudioInfo& audio = input.GetAudioInfo();
    const CVideoInfo& video = input.GetVideoInfo();
    std::string out;
    Number(out, "output splitter", static_cast<ULONG>(type.GetSplitterType()));
    Number(out, "codec info audio type", static_cast<ULONG>(codec.CAudioInfo::GetAudioType()));
    Number(out, "codec sample rate", codec.GetSampleRate());
    Number(out, "codec channels", codec.GetChannelCount());
    Number(out, "codec bits", codec.GetBitsPerSample());
    Number(out, "codec audio type", static_cast<ULONG>(codec.GetAudioType()));
    Number(out, "codec bitrate", codec.GetBitrate());
    Number(out, "codec as is", codec.GetAsIs());
    Number(out, "codec keep info", codec.GetKeepInfo());
    Number(out, "wm version", type.GetWmCodec().GetVersion());
    Line(out, "wm profile", type.GetWmCodec().GetProfile());
    Number(out, "out width", output.GetWidth());
    Number(out, "out height", output.GetHeight());
    Real(out, "out aspect", output.GetAspectRatio());
    Number(out, "out video type", static_cast<ULONG>(output.GetVideoType()));
    Real(out, "out frame rate", output.GetFrameRate());
    Real(out, "out original aspect", output.GetOriginalAspectRatio());
    Number(out, "out keep size", output.GetKeepSize());
    Number(out, "out keep frame rate", output.GetKeepFrameRate());
    Number(out, "out regulate", output.GetRegulateTimecode());
    Number(out, "out scaling", static_cast<ULONG>(output.GetScaling()));
    Number(out, "video codec type", static_cast<ULONG>(videoCodec.GetVideoType()));
    Number(out, "video codec quality", videoCodec.GetQuality());
    Number(out, "video codec as is", videoCodec.GetAsIs());
    Line(out, "output path", job.GetOutputFile().GetFilePath());
    Line(out, "input path", job.GetInputFile().GetFilePath());
    Number(out, "in splitter", static_cast<ULONG>(input.GetSplitterType()));
    Real(out, "in duration", input.GetDuration());
    Number(out, "in audio type", static_cast<ULONG>(audio.GetAudioType()));
    Number(out, "in sample rate", audio.GetSampleRate());
    Number(out, "in channels", audio.GetChannelCount());
    Number(out, "in bits", audio.GetBitsPerSample());
    Number(out, "in width", video.GetWidth());
    Number(out, "in height", video.GetHeight());
    Real(out, "in aspect", video.GetAspectRatio());
    Number(out, "in video type", static_cast<ULONG>(video.GetVideoType()));
    Real(out, "in frame rate", video.GetFrameRate());
    Real(out, "in original aspect", video.GetOriginalAspectRatio());
    return out;
}
