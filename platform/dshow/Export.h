#pragma once

// Symbols of the platform's dshow library. Inside a filter module every deliverable's classes stay hidden.
#if defined(FELDANA_EMBEDDED)
#define DSHOW_API
#else
#define DSHOW_API __attribute__((visibility("default")))
#endif
