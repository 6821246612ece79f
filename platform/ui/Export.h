#pragma once

// Symbols of the platform's ui library.
#if defined(FELDANA_EMBEDDED)
#define UI_API
#else
#define UI_API __attribute__((visibility("default")))
#endif
