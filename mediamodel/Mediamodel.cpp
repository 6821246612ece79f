#include "mediamodel/Mediamodel.h"

#include "mediamodel/AudioCaptureSetting2.h"
#include "mediamodel/AudioCodec.h"
#include "mediamodel/AudioInfo.h"
#include "mediamodel/AudioInput.h"
#include "mediamodel/AudioReader.h"
#include "mediamodel/AudioSource.h"
#include "mediamodel/AudioType.h"
#include "mediamodel/AudioWriter.h"
#include "mediamodel/AudioWriterSetting.h"
#include "mediamodel/ConvertVideo.h"
#include "mediamodel/HotKey.h"
#include "mediamodel/ImageInfo.h"
#include "mediamodel/ImageReader.h"
#include "mediamodel/MediaBatch.h"
#include "mediamodel/MediaFile.h"
#include "mediamodel/MediaInfo.h"
#include "mediamodel/PersistFile.h"
#include "mediamodel/ScreenInput.h"
#include "mediamodel/ScreenRecorderSetting.h"
#include "mediamodel/SlideInfo.h"
#include "mediamodel/SlideShow.h"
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
    MODEL_CLASS(CMediaInfo),
    MODEL_CLASS(CAudioInfo),
    MODEL_CLASS(CImageInfo),
    MODEL_CLASS(CVideoInfo),
    MODEL_CLASS(CAudioInput),
    MODEL_CLASS(CVideoInput),
    MODEL_CLASS(CVideoOutput),
    MODEL_CLASS(CVideoCodec),
    MODEL_CLASS(CAudioCodec),
    MODEL_CLASS(CWmCodec),
    MODEL_CLASS(CAudioType),
    MODEL_CLASS(CVideoType),
    MODEL_CLASS(CPersistFile),
    MODEL_CLASS(CAudioWriter),
    MODEL_CLASS(CConvertVideo),
    MODEL_CLASS(CAudioReader),
    MODEL_CLASS(CImageReader),
    MODEL_CLASS(CMediaBatch),
    MODEL_CLASS(CAudioBatch),
    MODEL_CLASS(CVideoBatch),
    MODEL_CLASS(CAudioSource),
    MODEL_CLASS(CHotKey),
    MODEL_CLASS(CScreenInput),
    MODEL_CLASS(CSlideInfo),
    MODEL_CLASS(CSlideShow),
    MODEL_CLASS(CAudioCaptureSetting2),
    MODEL_CLASS(CScreenRecorderSetting),
    MODEL_CLASS(CAudioWriterSetting),
    MODEL_CLASS(CAudioCaptureSetting),
    MODEL_CLASS(CAudioConverterSetting),
    MODEL_CLASS(CVideoWriterSetting),
    MODEL_CLASS(CVideoCaptureSetting),
    MODEL_CLASS(CVideoConverterSetting),
    MODEL_CLASS(CBatchVideoConverterSetting),
    MODEL_CLASS(CMediaFile),
    MODEL_CLASS(CConversionMediaFile),
    MODEL_CLASS(CConversionVideoFile),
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
