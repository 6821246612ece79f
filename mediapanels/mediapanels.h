#pragma once

// mediapanels' public headers in one include; each area adds a line per header.

#include "mediapanels/AspectRatioPanel.h"
#include "mediapanels/ControllerUtils.h"
#include "mediapanels/DirectShowBridge.h"
#include "mediapanels/Export.h"
#include "mediapanels/Mediapanels.h"
#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/PreviewResource.h"
#include "mediapanels/Resource.h"
#include "mediapanels/VideoCodecController.h"
#include "mediapanels/VideoConverterController.h"
#include "mediapanels/VideoInfoController.h"
#include "mediapanels/VideoOutputController.h"
#include "mediapanels/WindowsMediaController.h"
