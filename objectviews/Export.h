#pragma once

// Symbols exported by objectviews.
#if defined(FELDANA_EMBEDDED)
#define OBJECTVIEWS_API
#else
#define OBJECTVIEWS_API __attribute__((visibility("default")))
#endif
