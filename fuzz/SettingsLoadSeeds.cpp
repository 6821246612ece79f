// Writes the seeds of settings_load_fuzz into a folder: the document new and with its fields changed, each
// as a binary stream and as the text of the ini file the program saves.

#include "FuzzDocument.h"

#include "mediamodel/ConvertVideo.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
void Write(const std::string& path, const void* data, size_t size)
{
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Seeds(const CConvertVideo& job, const std::string& folder, const char* name)
{
    const std::vector<uint8_t> stream = StoredStream(job);
    Write(folder + "/" + name + ".stream", stream.data(), stream.size());
    const std::string text = IniText(job, FuzzFolder() + "/seed.ini");
    Write(folder + "/" + name + ".ini", text.data(), text.size());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: settings_load_seeds <folder>\n");
        return 2;
    }
    CConvertVideo job;
    Seeds(job, argv[1], "new-document");
    CVideoType& type = job.GetVideoType();
    type.SetSplitterType(4);
    type.GetWmCodec().SetProfile("Windows Media Video 8 for Local Area Network (384 Kbps)");
    type.GetVideoOutput().ShortCut(DiscTypeDvd, TvTypePal, 3);
    type.GetVideoOutput().SetAspectRatio(16.0 / 9.0);
    type.GetVideoCodec().SetQuality(90);
    job.GetOutputFile().SetFilePath("/home/user/out/clip.wmv");
    job.GetInputFile().SetFilePath("/home/user/in/clip one.avi");
    job.GetVideoInput().SetDuration(12.5);
    job.GetVideoInput().GetVideoInfo().SetWidth(640);
    job.GetVideoInput().GetVideoInfo().SetHeight(480);
    Seeds(job, argv[1], "changed-document");
    return 0;
}
