#include "mediapanels/Mediapanels.h"

#include "mediapanels/MediapanelsResources.h"

void MediapanelsStartup()
{
    // As an extension library: the areas' dialogs, strings, bitmaps and icons join the program's chain.
    UMediapanelsResources::Join();
}

void MediapanelsShutdown()
{
    UMediapanelsResources::Leave();
}

namespace
{
__attribute__((constructor(105))) void MediapanelsLoad()
{
    MediapanelsStartup();
}
__attribute__((destructor(105))) void MediapanelsUnload()
{
    MediapanelsShutdown();
}
} // namespace
