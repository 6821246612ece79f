#include "wmf/Profile.h"

#include "com/Guid.h"
#include "win32/Text.h"

#include <charconv>
#include <cstring>
#include <map>
#include <set>

namespace wmf
{
namespace
{
constexpr const char* kHeader = "WMProfile 1";
constexpr WORD kLastStreamNumber = 63;

std::string Narrow(const std::u16string& text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(std::max(0, size)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

bool Widen(const std::string& text, std::u16string& wide)
{
    wide.clear();
    if (text.empty())
        return true;
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0)
        return false;
    wide.resize(size_t(size));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(),
                               size) == size;
}

std::string Quoted(const std::u16string& text)
{
    std::string quoted = "\"";
    for (char c : Narrow(text))
    {
        switch (c)
        {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

bool Unquote(const std::string& value, std::u16string& text)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return false;
    std::string plain;
    for (size_t i = 1; i + 1 < value.size(); ++i)
    {
        char c = value[i];
        if (c == '"')
            return false;
        if (c == '\\')
        {
            if (i + 2 >= value.size())
                return false;
            switch (value[++i])
            {
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                default:
                    return false;
            }
        }
        plain += c;
    }
    return Widen(plain, text);
}

template <typename T>
bool Number(const std::string& value, T& number)
{
    const char* begin = value.data();
    const char* end = begin + value.size();
    int base = 10;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
    {
        begin += 2;
        base = 16;
    }
    if (begin == end || *begin == '-' || *begin == '+')
        return false;
    const auto [next, error] = std::from_chars(begin, end, number, base);
    return error == std::errc() && next == end;
}

bool Flag(const std::string& value, BOOL& flag)
{
    if (value != "0" && value != "1")
        return false;
    flag = value == "1";
    return true;
}

bool Guid(const std::string& value, GUID& guid)
{
    return com::GuidFromText(value.c_str(), &guid);
}

bool Hex(const std::string& value, std::vector<BYTE>& bytes)
{
    if (value.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < value.size(); i += 2)
    {
        unsigned byte = 0;
        const auto [next, error] = std::from_chars(value.data() + i, value.data() + i + 2, byte, 16);
        if (error != std::errc() || next != value.data() + i + 2)
            return false;
        bytes.push_back(BYTE(byte));
    }
    return true;
}

std::string HexOf(const std::vector<BYTE>& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (BYTE byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// One stream's fields, each given once; video streams have two fields more.
bool ReadStream(const std::map<std::string, std::string>& fields, SStream& stream)
{
    auto field = [&](const char* key) -> const std::string*
    {
        auto found = fields.find(key);
        return found == fields.end() ? nullptr : &found->second;
    };
    const std::string* type = field("Type");
    if (!type || (*type != "Video" && *type != "Audio"))
        return false;
    stream.type = *type == "Video" ? WMMEDIATYPE_Video : WMMEDIATYPE_Audio;
    const size_t expected = stream.IsVideo() ? 14 : 12;
    const std::string *number = field("Number"), *name = field("Name"), *connection = field("Connection"),
                      *bitrate = field("Bitrate"), *window = field("BufferWindow"),
                      *subtype = field("Subtype"), *fixed = field("FixedSizeSamples"),
                      *temporal = field("TemporalCompression"), *sampleSize = field("SampleSize"),
                      *formatType = field("FormatType"), *format = field("Format");
    if (fields.size() != expected || !number || !name || !connection || !bitrate || !window || !subtype ||
        !fixed || !temporal || !sampleSize || !formatType || !format)
        return false;
    if (!Number(*number, stream.number) || stream.number < 1 || stream.number > kLastStreamNumber ||
        !Unquote(*name, stream.name) || !Unquote(*connection, stream.connection) ||
        !Number(*bitrate, stream.bitrate) || !Number(*window, stream.bufferWindow) ||
        !Guid(*subtype, stream.subtype) || !Flag(*fixed, stream.fixedSizeSamples) ||
        !Flag(*temporal, stream.temporalCompression) || !Number(*sampleSize, stream.sampleSize) ||
        !Guid(*formatType, stream.formatType) || !Hex(*format, stream.format))
        return false;
    if (stream.IsVideo())
    {
        const std::string *spacing = field("MaxKeyFrameSpacing"), *quality = field("Quality");
        if (!spacing || !quality || !Number(*spacing, stream.maxKeyFrameSpacing) ||
            !Number(*quality, stream.quality) || stream.quality > 100)
            return false;
    }
    return IsValidMediaType(stream);
}
} // namespace

bool IsKnownVersion(DWORD version)
{
    return version == WMT_VER_4_0 || version == WMT_VER_7_0 || version == WMT_VER_8_0 ||
           version == WMT_VER_9_0;
}

bool IsValidMediaType(const SStream& stream)
{
    if (stream.IsVideo())
        return stream.formatType == WMFORMAT_VideoInfo && stream.format.size() >= sizeof(WMVIDEOINFOHEADER);
    if (stream.type != WMMEDIATYPE_Audio || stream.formatType != WMFORMAT_WaveFormatEx ||
        stream.format.size() < sizeof(WAVEFORMATEX))
        return false;
    WAVEFORMATEX wave;
    memcpy(&wave, stream.format.data(), sizeof wave);
    return stream.format.size() == sizeof wave + wave.cbSize;
}

std::u16string UProfileText::Save(const SProfile& profile)
{
    char version[16];
    snprintf(version, sizeof version, "0x%08X", unsigned(profile.version));
    std::string text = std::string(kHeader) + "\n";
    text += "Version " + std::string(version) + "\n";
    text += "Name " + Quoted(profile.name) + "\n";
    text += "Description " + Quoted(profile.description) + "\n";
    for (const SStream& stream : profile.streams)
    {
        text += "Stream\n";
        text += "Type " + std::string(stream.IsVideo() ? "Video" : "Audio") + "\n";
        text += "Number " + std::to_string(stream.number) + "\n";
        text += "Name " + Quoted(stream.name) + "\n";
        text += "Connection " + Quoted(stream.connection) + "\n";
        text += "Bitrate " + std::to_string(stream.bitrate) + "\n";
        text += "BufferWindow " + std::to_string(stream.bufferWindow) + "\n";
        text += "Subtype " + com::GuidToText(stream.subtype) + "\n";
        text += "FixedSizeSamples " + std::to_string(stream.fixedSizeSamples ? 1 : 0) + "\n";
        text += "TemporalCompression " + std::to_string(stream.temporalCompression ? 1 : 0) + "\n";
        text += "SampleSize " + std::to_string(stream.sampleSize) + "\n";
        text += "FormatType " + com::GuidToText(stream.formatType) + "\n";
        text += "Format " + HexOf(stream.format) + "\n";
        if (stream.IsVideo())
        {
            text += "MaxKeyFrameSpacing " + std::to_string(stream.maxKeyFrameSpacing) + "\n";
            text += "Quality " + std::to_string(stream.quality) + "\n";
        }
        text += "End\n";
    }
    std::u16string wide;
    Widen(text, wide);
    return wide;
}

bool UProfileText::Load(const std::u16string& wide, SProfile& profile)
{
    const std::string text = Narrow(wide);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || lines[0] != kHeader)
        return false;

    SProfile loaded;
    std::map<std::string, std::string> header;
    std::map<std::string, std::string> fields;
    std::set<WORD> numbers;
    bool inStream = false;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        if (line == "Stream")
        {
            if (inStream)
                return false;
            inStream = true;
            fields.clear();
            continue;
        }
        if (line == "End")
        {
            SStream stream;
            if (!inStream || !ReadStream(fields, stream) || !numbers.insert(stream.number).second)
                return false;
            loaded.streams.push_back(std::move(stream));
            inStream = false;
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string::npos || space == 0)
            return false;
        std::map<std::string, std::string>& into = inStream ? fields : header;
        // The header comes before the streams; no field is given twice.
        if ((!inStream && !loaded.streams.empty()) ||
            !into.emplace(line.substr(0, space), line.substr(space + 1)).second)
            return false;
    }
    DWORD version = 0;
    if (inStream || header.size() != 3 || !header.count("Version") || !header.count("Name") ||
        !header.count("Description") || !Number(header["Version"], version) || !IsKnownVersion(version) ||
        !Unquote(header["Name"], loaded.name) || !Unquote(header["Description"], loaded.description))
        return false;
    loaded.version = WMT_VERSION(version);
    profile = std::move(loaded);
    return true;
}
} // namespace wmf
