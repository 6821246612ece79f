#pragma once

// Symbols exported by mediamodel.
#if defined(FELDANA_EMBEDDED)
#define MEDIAMODEL_API
#else
#define MEDIAMODEL_API __attribute__((visibility("default")))
#endif
