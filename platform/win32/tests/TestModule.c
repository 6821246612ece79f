/* A small module for the module and version tests, with a version record of its own (1.2.3.4). */
#include <stdint.h>

__attribute__((visibility("default"))) int W32TestModuleAnswer(void)
{
    return 42;
}

__attribute__((used, section(".ostrel_version"), visibility("hidden")))
const uint32_t gTestModuleVersion[13] = {
    0xFEEF04BDu,
    0x00010000u,
    (1u << 16) | 2u,
    (3u << 16) | 4u,
    (1u << 16) | 2u,
    (3u << 16) | 4u,
    0x3Fu,
    0u,
    0x00040004u,
    2u,
    0u,
    0u,
    0u,
};
