#pragma once

// Pictures converted (and scaled) with libswscale on several threads at once, from planes to planes; the
// context is kept while the sizes and formats stay, and made anew when they change. Not locked: one
// streaming thread uses a scaler. Internal to the library.
//
// FFmpeg's own threads (decoders', encoders', the scaler's) hand work over through atomics that the
// thread sanitizer cannot see into; its builds test our threads with FFmpeg's off.

extern "C"
{
#include <libavutil/pixfmt.h>
}

#include <cstdint>

#if defined(__SANITIZE_THREAD__)
#define FELDANA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FELDANA_THREAD_SANITIZER 1
#endif
#endif
#if defined(FELDANA_THREAD_SANITIZER)
inline constexpr bool kFfmpegThreads = false;
#else
inline constexpr bool kFfmpegThreads = true;
#endif

struct SwsContext;

class CPictureScaler
{
public:
    CPictureScaler() = default;
    ~CPictureScaler();
    CPictureScaler(const CPictureScaler&) = delete;
    CPictureScaler& operator=(const CPictureScaler&) = delete;

    // Planes and line sizes (negative: bottom-up); false when libswscale cannot convert the formats.
    bool Scale(uint8_t* const from[4], const int fromLines[4], int fromWidth, int fromHeight,
               AVPixelFormat fromFormat, uint8_t* const to[4], const int toLines[4], int toWidth,
               int toHeight, AVPixelFormat toFormat);

private:
    SwsContext* mContext = nullptr;
    int mKey[6] = {};
};
