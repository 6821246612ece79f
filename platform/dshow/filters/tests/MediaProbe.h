#pragma once

// What ffprobe reports of a media file, for the tests to compare with what the graph delivers: per
// stream its kind and format, the presentation time of every frame (seconds from the file's start, as
// the splitters count) and, for sound, the decoded sample count.

#include <string>
#include <vector>

struct SProbedStream
{
    int index = -1;
    std::string kind; // "video", "audio"
    std::string codec;
    int width = 0, height = 0;
    int sampleRate = 0, channels = 0;
    std::vector<double> frameTimes;    // sorted
    std::vector<double> keyFrameTimes; // the frames marked as key frames, sorted
    int frames = 0;                    // decoded, with a time or without
    long long samples = 0;             // audio: decoded samples in all
    int largestFrame = 0;              // audio: the most samples one frame decodes to
};

struct SProbedFile
{
    double startTime = 0.0;
    double duration = 0.0;
    std::vector<SProbedStream> streams;

    const SProbedStream* First(const char* kind) const;
};

// Runs ffprobe on the file (decoding every frame); false when it cannot.
bool ProbeMedia(const std::string& path, SProbedFile* probed);

// The file's first picture as ffmpeg decodes it, 32-bit BGRx top line first; false when it cannot.
bool DecodeFirstPicture(const std::string& path, std::vector<unsigned char>* pixels);

// The first picture of the file as ffmpeg decodes it: 24-bit BGR, top row first.
std::string FirstPictureBgr(const std::string& path);

// The mean difference of two pictures' bytes; 255 when their sizes differ.
double MeanDifference(const std::string& a, const std::string& b);

// Runs the program with the arguments (no shell); what it wrote, and whether it ended well.
bool RunForOutput(const std::vector<std::string>& arguments, std::string* output);

// One entry of ffprobe's first stream of a kind ("v", "a") or of the format ("format"), entries of several
// names one a line; "" when unknown. Frames read ("nb_read_frames") are counted only when asked for.
std::string ProbeEntry(const std::string& file, const char* kind, const char* entry);

// Registers the filter module libname.so of the program's library folder with regsvr; false when that failed.
bool RegisterModule(const char* module);

// The test media folder (FELDANA_TEST_MEDIA) joined with the name.
std::string TestMedia(const char* name);
