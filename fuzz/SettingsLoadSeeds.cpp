// Writes the seeds of settings_load_fuzz into a folder: an object of every registered class, new, and the
// classes that hold lists with items, each as a complete binary stream and as the text of an ini file.

#include "FuzzDocument.h"

#include "mediamodel/mediamodel.h"

#include "corekit/MetaClassController.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
void Write(const std::string& path, uint8_t first, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(first));
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Seeds(const CPersistObject& object, size_t index, const std::string& folder, const std::string& name)
{
    const std::vector<uint8_t> stream = CompleteStream(object);
    Write(folder + "/" + name + ".stream", 0, stream.data(), stream.size());
    const std::string text = IniText(object, FuzzFolder() + "/seed.ini");
    Write(folder + "/" + name + ".ini", static_cast<uint8_t>(index << 1 | 1), text.data(), text.size());
}

std::string Hex(LONG type)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(type));
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: settings_load_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<LONG> types = RegisteredTypes();
    for (size_t i = 0; i < types.size(); ++i)
    {
        std::unique_ptr<CPersistObject> object(CMetaClassController::CreateOne(types[i]));
        if (!object)
            continue;
        Seeds(*object, i, folder, "new-" + Hex(types[i]));
        // The objects with lists, once with items in them.
        if (object->IsInstanceOf(PersistTypeMediaBatch))
        {
            auto* item = new CAudioReader;
            item->GetInputFile().SetFilePath("/media/in/song one.wav");
            item->GetOutputFile().SetFilePath("song one.mp3");
            static_cast<CMediaBatch&>(*object).AddFile(item);
        }
        else if (object->IsInstanceOf(PersistTypeSlideShow))
        {
            auto& show = static_cast<CSlideShow&>(*object);
            show.GetInputFile().SetFilePath("/media/track.wav");
            show.GetVideoInput().SetDuration(12.5);
            show.AddSlideAt(new CSlideInfo, 0);
        }
        else if (object->IsInstanceOf(PersistTypeAudioConverterSetting))
            static_cast<CAudioConverterSetting&>(*object).AddFile(new CConversionMediaFile);
        else if (object->IsInstanceOf(PersistTypeBatchVideoConverterSetting))
            static_cast<CBatchVideoConverterSetting&>(*object).AddFile(new CConversionVideoFile);
        else if (object->IsInstanceOf(PersistTypeConvertVideo))
        {
            auto& job = static_cast<CConvertVideo&>(*object);
            job.GetVideoType().SetSplitterType(SplitterTypeWindowsMedia);
            job.GetVideoType().GetWmCodec().SetProfile(
                "Windows Media Video 8 for Local Area Network (384 Kbps)");
            job.GetVideoType().GetVideoOutput().ShortCut(DiscTypeDvd, TvTypePal, 3);
            job.GetOutputFile().SetFilePath("/home/user/out/clip.wmv");
            // A name the ini file holds only quoted and escaped.
            job.GetInputFile().SetFilePath(" /home/user/in/clip\\one\n.avi");
        }
        else
            continue;
        Seeds(*object, i, folder, "filled-" + Hex(types[i]));
    }
    return 0;
}
