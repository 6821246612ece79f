// The main program's document loaded from arbitrary bytes: once as a binary stream, once as the text of an
// ini file whose section "Settings" is loaded. Neither load may crash or misbehave, whatever it reads, and
// the document it leaves must save and load back to the same stream.

#include "FuzzDocument.h"

#include "mediamodel/ConvertVideo.h"

#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"
#include "uikit/RegistryPersistStorage.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Whatever a load left, the object's own stream reads back whole and saves again unchanged.
void CheckRoundTrip(const CConvertVideo& job)
{
    const std::vector<uint8_t> first = StoredStream(job);
    CPersistStorage storage;
    storage.SetData(first.data(), static_cast<ULONG>(first.size()));
    CConvertVideo again;
    if (!again.Load(storage) || StoredStream(again) != first)
        __builtin_trap();
}

// The operations a user reaches next work on whatever was loaded.
void Use(CConvertVideo& job, uint8_t choice)
{
    CVideoOutput& output = job.GetVideoType().GetVideoOutput();
    output.ShortCut(static_cast<EDiscType>(choice & 3), static_cast<ETvType>((choice >> 2) & 1), choice >> 4);
    output.SetWidth(output.GetWidth());
    output.SetAspectRatio(output.GetAspectRatio());
    job.GetVideoInput().GetVideoInfo().SetOriginalAspectRatio(output.GetOriginalAspectRatio());
    job.GetOutputFile().ReplaceExtension(job.GetInputFile().GetFileNameOnly());
    CConvertVideo copy(job);
    copy = job;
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
    const uint8_t choice = size > 0 ? data[0] : 0;
    {
        CPersistStorage storage;
        storage.SetData(data, static_cast<ULONG>(size));
        CConvertVideo job;
        job.Load(storage);
        CheckRoundTrip(job);
        Use(job, choice);
        CheckRoundTrip(job);
    }
    {
        WriteFile(ini, data, size);
        CConvertVideo job;
        CRegistryPersistStorage storage("Settings", ini.c_str());
        if (storage.HasData())
            UPersistUtils::LoadWhole(storage, job);
        CheckRoundTrip(job);
        Use(job, choice);
        CheckRoundTrip(job);
    }
    return 0;
}
