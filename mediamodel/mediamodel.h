#pragma once

// mediamodel's public headers in one include.

#include "mediamodel/Export.h"
#include "mediamodel/Mediamodel.h"
#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelClass.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelList.h"

#include "mediamodel/AudioInfo.h"
#include "mediamodel/AudioInput.h"
#include "mediamodel/ImageInfo.h"
#include "mediamodel/MediaInfo.h"
#include "mediamodel/VideoInfo.h"
#include "mediamodel/VideoInput.h"

#include "mediamodel/AudioCodec.h"
#include "mediamodel/AudioType.h"
#include "mediamodel/VideoCodec.h"
#include "mediamodel/VideoOutput.h"
#include "mediamodel/VideoType.h"
#include "mediamodel/WmCodec.h"

#include "mediamodel/AudioReader.h"
#include "mediamodel/AudioWriter.h"
#include "mediamodel/ConvertVideo.h"
#include "mediamodel/ImageReader.h"
#include "mediamodel/PersistFile.h"

#include "mediamodel/MediaBatch.h"

#include "mediamodel/AudioCaptureSetting2.h"
#include "mediamodel/AudioSource.h"
#include "mediamodel/HotKey.h"
#include "mediamodel/ScreenInput.h"
#include "mediamodel/ScreenRecorderSetting.h"
#include "mediamodel/SlideInfo.h"
#include "mediamodel/SlideShow.h"

#include "mediamodel/AudioWriterSetting.h"
#include "mediamodel/MediaFile.h"

#include "mediamodel/AudioWriterMonitor2.h"
#include "mediamodel/BatchFileNameMonitor.h"
#include "mediamodel/MediaFileNameMonitor.h"
#include "mediamodel/SlideShowMonitor.h"
#include "mediamodel/VideoWriterMonitor2.h"
