#pragma once

// Symbols of the platform's win32 library. Inside a filter module every deliverable's classes stay hidden.
#if defined(FELDANA_EMBEDDED)
#define WIN32_API
#else
#define WIN32_API __attribute__((visibility("default")))
#endif
