#include "graphkit/VideoCompressor.h"

#include "graphkit/OwnedItems.h"

CVideoCompressor::~CVideoCompressor()
{
    graphkit::DeleteOwned<CVideoCompressorSetting>(mSettings);
}
