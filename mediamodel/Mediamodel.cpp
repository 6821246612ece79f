#include "mediamodel/Mediamodel.h"

#include "mediamodel/AudioCodec.h"
#include "mediamodel/AudioInfo.h"
#include "mediamodel/AudioInput.h"
#include "mediamodel/AudioReader.h"
#include "mediamodel/AudioType.h"
#include "mediamodel/AudioWriter.h"
#include "mediamodel/ConvertVideo.h"
#include "mediamodel/ImageInfo.h"
#include "mediamodel/ImageReader.h"
#include "mediamodel/MediaInfo.h"
#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoCodec.h"
#include "mediamodel/VideoInfo.h"
#include "mediamodel/VideoInput.h"
#include "mediamodel/VideoOutput.h"
#include "mediamodel/VideoType.h"
#include "mediamodel/WmCodec.h"

#include "corekit/MetaClass.h"

namespace
{
struct SModelClass
{
    CMetaClass** metaClass;
    bool* initialized;
    bool (*initialize)();
};

#define MODEL_CLASS(name)                                                                                    \
    {                                                                                                        \
        &name::sMetaClass, &name::sInitialized, &name::Initialize                                            \
    }

// Every persistent class of the library, registered in this order.
const SModelClass kClasses[] = {
    MODEL_CLASS(CMediaInfo),   MODEL_CLASS(CAudioInfo),   MODEL_CLASS(CImageInfo),
    MODEL_CLASS(CVideoInfo),   MODEL_CLASS(CAudioInput),  MODEL_CLASS(CVideoInput),
    MODEL_CLASS(CVideoOutput), MODEL_CLASS(CVideoCodec),  MODEL_CLASS(CAudioCodec),
    MODEL_CLASS(CWmCodec),     MODEL_CLASS(CAudioType),   MODEL_CLASS(CVideoType),
    MODEL_CLASS(CPersistFile), MODEL_CLASS(CAudioWriter), MODEL_CLASS(CConvertVideo),
    MODEL_CLASS(CAudioReader), MODEL_CLASS(CImageReader),
};

#undef MODEL_CLASS
} // namespace

void MediamodelStartup()
{
    // A metaclass registers itself while its type is still 0, and the registry refuses an entry whose
    // type it holds already: each class is typed before the next metaclass is built.
    for (const SModelClass& entry : kClasses)
    {
        if (*entry.metaClass == nullptr)
            *entry.metaClass = new CMetaClass;
        *entry.initialized = entry.initialize();
    }
}

void MediamodelShutdown()
{
    // In reverse; the null pointer keeps a metaclass from being destroyed twice.
    for (size_t i = sizeof(kClasses) / sizeof(kClasses[0]); i-- > 0;)
    {
        *kClasses[i].initialized = false;
        delete *kClasses[i].metaClass;
        *kClasses[i].metaClass = nullptr;
    }
}

namespace
{
__attribute__((constructor(103))) void MediamodelLoad()
{
    MediamodelStartup();
}
__attribute__((destructor(103))) void MediamodelUnload()
{
    MediamodelShutdown();
}
} // namespace
