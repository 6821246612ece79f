// Every persistent class of the model loaded from arbitrary bytes, by its type code: from a binary stream
// and from the text of an ini file (FuzzDocument.h tells the forms). No load may crash or misbehave,
// whatever it reads; the object it leaves must save and load back to the same stream, and must stand what
// the program and the monitors do next with it.

#include "FuzzDocument.h"

#include "mediamodel/mediamodel.h"

#include "corekit/MetaClassController.h"
#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"
#include "uikit/RegistryPersistStorage.h"

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{
// Whatever a load left, the object's own stream reads back whole and saves again unchanged.
void CheckRoundTrip(const CPersistObject& object)
{
    const std::vector<uint8_t> first = CompleteStream(object);
    CPersistStorage storage;
    storage.SetData(first.data(), static_cast<ULONG>(first.size()));
    std::unique_ptr<CPersistObject> again(CPersistObject::LoadComplete(storage));
    if (!again || !storage.IsLoadComplete() || CompleteStream(*again) != first)
        __builtin_trap();
}

void UseJob(CConvertVideo& job, uint8_t choice)
{
    CVideoOutput& output = job.GetVideoType().GetVideoOutput();
    output.ShortCut(static_cast<EDiscType>(choice & 3), static_cast<ETvType>((choice >> 2) & 1), choice >> 4);
    output.SetWidth(output.GetWidth());
    output.SetAspectRatio(output.GetAspectRatio());
    job.GetVideoInput().GetVideoInfo().SetOriginalAspectRatio(output.GetOriginalAspectRatio());
    job.GetOutputFile().ReplaceExtension(job.GetInputFile().GetFileNameOnly());
}

void UseShow(CSlideShow& show, uint8_t choice)
{
    CSlideShowMonitor monitor;
    monitor.SetSlideShow(&show);
    show.SetAutoDuration(true);
    show.AddSlideAt(new CSlideInfo, choice % 4 - 1);
    show.GetVideoInput().SetDuration(show.GetVideoInput().GetDuration() + choice);
    if (show.GetSlideCount() > 0)
    {
        CSlideInfo* slide = show.GetSlide(show.GetSlideCount() - 1);
        show.RemoveSlide(slide);
        delete slide;
    }
    show.SetSlideDuration(show.GetSlideDuration() * 2);
}

void UseWriter(CAudioWriter& writer, CVideoInput* input, uint8_t choice)
{
    CVideoWriterMonitor2 video;
    CAudioWriterMonitor2 audio;
    video.SetFile(&writer.GetOutputFile());
    video.SetVideoInput(input);
    video.SetMedia(&writer.GetVideoType());
    audio.SetVideoType(&writer.GetVideoType());
    video.ShouldUseNewSize();
    writer.GetVideoType().SetSplitterType(choice % 8);
    writer.GetVideoType().SetSplitterType(choice % 2 ? SplitterTypeOgg : SplitterTypeWindowsMedia);
}

void UseBatch(CMediaBatch& batch, uint8_t choice)
{
    CAudioBatchFileNameMonitor audio;
    CVideoBatchFileNameMonitor video;
    CBatchFileNameMonitor& monitor = choice % 2 ? static_cast<CBatchFileNameMonitor&>(audio) : video;
    monitor.SetBatch(&batch);
    monitor.UpdateAll();
    batch.AddFile(new CAudioReader);
    for (int i = 0; i < batch.GetFileCount(); ++i)
        batch.GetItemOutputPath(*batch.GetFile(i));
}

void UseSetting(CAudioWriterSetting& setting, uint8_t choice)
{
    setting.SetSplitterType(choice % 8);
    setting.SetFilePath(setting.GetFilePath());
    if (setting.IsInstanceOf(PersistTypeVideoWriterSetting))
    {
        auto& video = static_cast<CVideoWriterSetting&>(setting);
        video.SetVideoType(VideoTypeMpeg4);
        video.SetVideoType(VideoTypeDv);
        video.SetWidth(static_cast<USHORT>(video.GetWidth() + 3));
        video.SetUseOriginal(true);
    }
    setting.SetSplitterType(SplitterTypeWindowsMedia);
}

// The operations the program and the monitors reach next, by the object's class.
void Use(CPersistObject& object, uint8_t choice)
{
    if (object.IsInstanceOf(PersistTypeConvertVideo))
        UseJob(static_cast<CConvertVideo&>(object), choice);
    if (object.IsInstanceOf(PersistTypeSlideShow))
        UseShow(static_cast<CSlideShow&>(object), choice);
    if (object.IsInstanceOf(PersistTypeAudioWriter))
    {
        CVideoInput* input = object.IsInstanceOf(PersistTypeConvertVideo)
                                 ? &static_cast<CConvertVideo&>(object).GetVideoInput()
                                 : nullptr;
        UseWriter(static_cast<CAudioWriter&>(object), input, choice);
    }
    if (object.IsInstanceOf(PersistTypeMediaBatch))
        UseBatch(static_cast<CMediaBatch&>(object), choice);
    if (object.IsInstanceOf(PersistTypeAudioWriterSetting))
        UseSetting(static_cast<CAudioWriterSetting&>(object), choice);
    if (object.IsInstanceOf(PersistTypeConversionMediaFile))
        static_cast<CConversionMediaFile&>(object).ResetTargetFileName();
    if (object.IsInstanceOf(PersistTypeImageInfo))
    {
        auto& image = static_cast<CImageInfo&>(object);
        image.SetWidth(static_cast<USHORT>(image.GetWidth() + choice));
        image.SetHeight(image.GetHeight());
    }
    if (object.IsInstanceOf(PersistTypeScreenRecorderSetting))
    {
        CHotKey* key = static_cast<CScreenRecorderSetting&>(object).GetHotKey(choice % 5 - 1);
        if (key != nullptr)
            key->SetKeyCode(choice);
    }
    std::unique_ptr<CPersistObject> clone(object.Clone());
    CheckRoundTrip(*clone);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
        return;
    while (size > 0)
    {
        const ssize_t written = ::write(file, data, size);
        if (written <= 0)
            break;
        data += written;
        size -= static_cast<size_t>(written);
    }
    ::close(file);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string ini = FuzzFolder() + "/Feldana.ini";
    static const std::vector<LONG> types = RegisteredTypes();
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    std::unique_ptr<CPersistObject> object;
    if ((choice & 1) == 0)
    {
        CPersistStorage storage;
        storage.SetData(data + 1, static_cast<ULONG>(size - 1));
        object.reset(CPersistObject::LoadComplete(storage));
    }
    else
    {
        WriteFile(ini, data + 1, size - 1);
        object.reset(CMetaClassController::CreateOne(types[(choice >> 1) % types.size()]));
        CRegistryPersistStorage storage("Settings", ini.c_str());
        if (storage.HasData())
            UPersistUtils::LoadWhole(storage, *object);
    }
    if (!object)
        return 0;
    CheckRoundTrip(*object);
    Use(*object, choice);
    CheckRoundTrip(*object);
    return 0;
}
