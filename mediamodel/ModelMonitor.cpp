#include "mediamodel/ModelMonitor.h"

#include "mediamodel/MediaTypes.h"

namespace
{
const SContainerExtension kAudioExtensions[] = {{SplitterTypeAvi, "avi"},
                                                {SplitterTypeMpeg1, "mp3"},
                                                {SplitterTypeWindowsMedia, "wma"},
                                                {SplitterTypeWav, "wav"},
                                                {SplitterTypeOgg, "ogg"}};
const SContainerExtension kVideoExtensions[] = {{SplitterTypeAvi, "avi"},
                                                {SplitterTypeMpeg1, "mpg"},
                                                {SplitterTypeMpeg2, "mpg"},
                                                {SplitterTypeWindowsMedia, "wmv"}};
} // namespace

CString UModelMonitor::AudioFileExtension(LONG splitterType)
{
    return ContainerExtension(kAudioExtensions, splitterType, "err");
}

CString UModelMonitor::VideoFileExtension(LONG splitterType)
{
    return ContainerExtension(kVideoExtensions, splitterType, "err");
}
