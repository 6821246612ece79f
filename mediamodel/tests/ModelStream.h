#pragma once

// Test support: the byte stream a persistent object should give, written out by hand from the field
// tables; an object's stream as saved, with the byte permutation undone; a log of notifications; and the
// document with every field changed.

#include "mediamodel/ConvertVideo.h"

#include "corekit/Listener.h"

#include <string>
#include <vector>

class CExpectedStream
{
public:
    CExpectedStream& Long(LONG v);
    CExpectedStream& ULong(ULONG v);
    CExpectedStream& UShort(USHORT v);
    CExpectedStream& UChar(unsigned char v);
    CExpectedStream& Bool(bool v);
    CExpectedStream& Double(double v);
    // Length with the terminator, then the bytes and the terminator.
    CExpectedStream& Text(const char* text);
    // Serial, object id and version 1000.
    CExpectedStream& Header(const CPersistObject& object);

    const std::vector<unsigned char>& Bytes() const { return mBytes; }

    // Whether a stream holds these fields, doubles within the tolerance and everything else exactly;
    // where not, what differs.
    bool Matches(const std::vector<unsigned char>& actual, double tolerance, std::string& difference) const;

private:
    struct SField
    {
        size_t offset;
        size_t size;
        bool isDouble;
    };
    CExpectedStream& Field(size_t size, bool isDouble = false);

    std::vector<unsigned char> mBytes;
    std::vector<SField> mFields;
};

// The object's Save, each byte mapped back through the inverse permutation.
std::vector<unsigned char> SavedBytes(const CPersistObject& object);

// Loads an object from the bytes of a stream before permutation.
bool LoadBytes(CPersistObject& object, const std::vector<unsigned char>& plain);

// Records the codes of the notifications of the broadcasters it watches.
class CNotifyLog : public CListener
{
public:
    void Watch(CBroadcaster& broadcaster) { broadcaster.AddListener(this); }
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;

    std::vector<LONG> mCodes;
    std::vector<CBroadcaster*> mSenders;
};

// A four-character code as text ("iing"), for readable failures.
std::string CodeText(LONG code);
std::vector<std::string> CodeTexts(const std::vector<LONG>& codes);

// Every stored field of the document, as the setters put them.
struct SConvertValues
{
    LONG outputSplitter;
    LONG codecInfoAudioType;
    ULONG codecSampleRate;
    USHORT codecChannels, codecBits;
    LONG codecAudioType;
    ULONG codecBitrate;
    bool codecAsIs, codecKeepInfo;
    USHORT wmVersion;
    const char* wmProfile;
    USHORT outWidth, outHeight;
    double outAspect;
    LONG outVideoType;
    double outFrameRate, outOriginalAspect;
    bool outKeepSize, outKeepFrameRate, outRegulate;
    LONG outScaling;
    LONG videoCodecType;
    unsigned char videoCodecQuality;
    bool videoCodecAsIs;
    const char* outputPath;
    const char* inputPath;
    LONG inSplitter;
    double inDuration;
    LONG inAudioType;
    ULONG inSampleRate;
    USHORT inChannels, inBits;
    USHORT inWidth, inHeight;
    double inAspect;
    LONG inVideoType;
    double inFrameRate, inOriginalAspect;
};

// A new document's values, from the field tables.
extern const SConvertValues kDefaultConvertValues;
// Each field changed.
extern const SConvertValues kChangedConvertValues;

void ApplyValues(CConvertVideo& job, const SConvertValues& values);
CExpectedStream ExpectedStream(const CConvertVideo& job, const SConvertValues& values);
// The parts of the document's stream, for the jobs that hold the same members.
void ExpectVideoType(CExpectedStream& s, const CVideoType& type, const SConvertValues& values);
void ExpectVideoInput(CExpectedStream& s, const CVideoInput& input, const SConvertValues& values);
void ExpectFile(CExpectedStream& s, const CPersistFile& file, const char* path);
// One line per stored field, doubles with the six decimals they keep in an ini file.
std::string Dump(const CConvertVideo& job);
