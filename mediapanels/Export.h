#pragma once

// Symbols exported by mediapanels.
#if defined(FELDANA_EMBEDDED)
#define MEDIAPANELS_API
#else
#define MEDIAPANELS_API __attribute__((visibility("default")))
#endif
