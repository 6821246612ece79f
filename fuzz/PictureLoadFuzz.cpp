// The picture loader on arbitrary bytes: it either makes a picture whose every pixel can be read, or fails
// without making anything; never a crash, a leak or a huge allocation.

#include "com/Picture.h"
#include "com/Stream.h"
#include "ui/WinGdi.h"
#include "win32/GlobalMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return 0;
    if (size)
    {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)))
    {
        GlobalFree(block);
        return 0;
    }
    IPicture* picture = nullptr;
    if (SUCCEEDED(OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture))))
    {
        OLE_HANDLE handle = 0;
        DIBSECTION section{};
        if (FAILED(picture->get_Handle(&handle)) ||
            GetObject(reinterpret_cast<HBITMAP>(handle), sizeof(section), &section) != sizeof(section) ||
            section.dsBm.bmBitsPixel != 32 || section.dsBm.bmWidth <= 0 || section.dsBm.bmHeight <= 0)
            std::abort();
        // Every byte of the picture is there to be read.
        const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
        unsigned sum = 0;
        for (size_t i = 0; i < size_t(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight; i += 4)
            sum += bits[i + 3];
        // The unused byte of each pixel is 0.
        if (sum != 0)
            std::abort();
        picture->Release();
    }
    stream->Release();
    return 0;
}
