#include "mediapanels/BatchListResource.h"
#include "mediapanels/MediapanelsResources.h"

// The picture strips of the batch lists, compiled in from res/.

namespace
{
const SPictureResource kBitmaps[] = {
    {IDB_MEDIA_FILE_STRIP, nullptr, ":/mediapanels/media-files.bmp"},
    {IDB_PICTURE_FILE_STRIP, nullptr, ":/mediapanels/picture-files.bmp"},
};

const SResourceTable kBatchListResources = {
    "mediapanels-batchlists", nullptr, 0, nullptr, 0, nullptr, 0, kBitmaps, 2, nullptr, 0, nullptr, 0};
MEDIAPANELS_RESOURCE_AREA(kBatchListResources);
} // namespace
