#include "MediaProbe.h"

#include "win32/Module.h"
#include "win32/UserFolders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool RunForOutput(const std::vector<std::string>& arguments, std::string* output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[65536];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        output->append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace
{

// "section|key=value|key=value" lines of ffprobe's compact writer.
std::map<std::string, std::string> Fields(const std::string& line, std::string* section)
{
    std::map<std::string, std::string> fields;
    size_t at = 0;
    bool first = true;
    while (at <= line.size())
    {
        size_t bar = line.find('|', at);
        if (bar == std::string::npos)
            bar = line.size();
        const std::string part = line.substr(at, bar - at);
        if (first)
            *section = part;
        else if (size_t equals = part.find('='); equals != std::string::npos)
            fields[part.substr(0, equals)] = part.substr(equals + 1);
        first = false;
        at = bar + 1;
    }
    return fields;
}

double Number(const std::map<std::string, std::string>& fields, const char* key, double otherwise = 0.0)
{
    auto found = fields.find(key);
    if (found == fields.end() || found->second.empty() || found->second == "N/A")
        return otherwise;
    return std::strtod(found->second.c_str(), nullptr);
}
} // namespace

const SProbedStream* SProbedFile::First(const char* kind) const
{
    for (const SProbedStream& stream : streams)
        if (stream.kind == kind)
            return &stream;
    return nullptr;
}

bool ProbeMedia(const std::string& path, SProbedFile* probed)
{
    std::string output;
    if (!RunForOutput(
            {"ffprobe", "-v", "error", "-of", "compact=p=1:nk=0", "-show_entries",
             "format=start_time,duration:stream=index,codec_type,codec_name,width,height,sample_rate,"
             "channels:frame=stream_index,best_effort_timestamp_time,nb_samples,key_frame",
             path},
            &output))
        return false;
    *probed = SProbedFile();
    std::map<int, SProbedStream*> byIndex;
    size_t at = 0;
    std::vector<std::pair<int, std::map<std::string, std::string>>> frames;
    while (at < output.size())
    {
        size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        std::string section;
        auto fields = Fields(output.substr(at, end - at), &section);
        at = end + 1;
        if (section == "format")
        {
            probed->startTime = Number(fields, "start_time");
            probed->duration = Number(fields, "duration");
        }
        else if (section == "stream")
        {
            SProbedStream stream;
            stream.index = int(Number(fields, "index", -1));
            stream.kind = fields["codec_type"];
            stream.codec = fields["codec_name"];
            stream.width = int(Number(fields, "width"));
            stream.height = int(Number(fields, "height"));
            stream.sampleRate = int(Number(fields, "sample_rate"));
            stream.channels = int(Number(fields, "channels"));
            probed->streams.push_back(stream);
        }
        else if (section == "frame")
            frames.emplace_back(int(Number(fields, "stream_index", -1)), fields);
    }
    for (SProbedStream& stream : probed->streams)
        byIndex[stream.index] = &stream;
    for (auto& [index, fields] : frames)
    {
        auto found = byIndex.find(index);
        if (found == byIndex.end())
            continue;
        SProbedStream* stream = found->second;
        ++stream->frames;
        if (fields.count("best_effort_timestamp_time") && fields["best_effort_timestamp_time"] != "N/A")
        {
            const double time = Number(fields, "best_effort_timestamp_time") - probed->startTime;
            stream->frameTimes.push_back(time);
            if (Number(fields, "key_frame") == 1.0)
                stream->keyFrameTimes.push_back(time);
        }
        const int samples = int(Number(fields, "nb_samples"));
        stream->samples += samples;
        stream->largestFrame = std::max(stream->largestFrame, samples);
    }
    for (SProbedStream& stream : probed->streams)
    {
        std::sort(stream.frameTimes.begin(), stream.frameTimes.end());
        std::sort(stream.keyFrameTimes.begin(), stream.keyFrameTimes.end());
    }
    return true;
}

std::string FirstPictureBgr(const std::string& path)
{
    std::string output;
    if (!RunForOutput({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-frames:v", "1", "-f", "rawvideo",
                       "-pix_fmt", "bgr24", "-"},
                      &output))
        output.clear();
    return output;
}

bool DecodeFirstPicture(const std::string& path, std::vector<unsigned char>* pixels)
{
    std::string output;
    if (!RunForOutput({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-frames:v", "1", "-f", "rawvideo",
                       "-pix_fmt", "bgr0", "-"},
                      &output))
        return false;
    pixels->assign(output.begin(), output.end());
    return !pixels->empty();
}

std::string TestMedia(const char* name)
{
    const char* folder = std::getenv("FELDANA_TEST_MEDIA");
    return std::string(folder ? folder : "test-media") + "/" + name;
}

std::string ProbeEntry(const std::string& file, const char* kind, const char* entry)
{
    std::vector<std::string> arguments{"ffprobe", "-v", "error", "-of", "default=nw=1:nk=1"};
    if (std::string(kind) == "format")
        arguments.insert(arguments.end(), {"-show_entries", std::string("format=") + entry});
    else
        arguments.insert(arguments.end(), {"-select_streams", std::string(kind) + ":0", "-show_entries",
                                           std::string("stream=") + entry});
    if (std::string(entry).find("nb_read_frames") != std::string::npos)
        arguments.push_back("-count_frames");
    arguments.push_back(file);
    std::string output;
    if (!RunForOutput(arguments, &output))
        return "";
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

bool RegisterModule(const char* module)
{
    std::string said;
    return RunForOutput({UUserFolders::GetProgramFolder() + "/regsvr",
                         std::string(GetProgramLibraryFolder()) + "/lib" + module + ".so"},
                        &said);
}

double MeanDifference(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || a.empty())
        return 255;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
    return sum / double(a.size());
}
