#include "winkit/BitmapLoader.h"

#include "com/Picture.h"
#include "com/Stream.h"
#include "ui/Resources.h"
#include "ui/WinGdi.h"
#include "ui/WinUser.h"
#include "win32/File.h"
#include "win32/GlobalMemory.h"
#include "win32/Sync.h"

#include <cstring>
#include <new>

namespace
{
bool Describe(HBITMAP bitmap, BITMAP& info)
{
    return bitmap && ::GetObject(bitmap, sizeof(info), &info) == sizeof(info);
}

// The file's bytes in a moveable block; null when it cannot be opened or read, or is empty.
HGLOBAL ReadWholeFile(const char* path, DWORD& size)
{
    HANDLE file =
        ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD high = 0;
    size = ::GetFileSize(file, &high);
    HGLOBAL block = nullptr;
    if (size != 0 && size != INVALID_FILE_SIZE && high == 0)
        block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (block)
    {
        DWORD read = 0;
        bool ok = ::ReadFile(file, ::GlobalLock(block), size, &read, nullptr) && read == size;
        ::GlobalUnlock(block);
        if (!ok)
            block = ::GlobalFree(block);
    }
    ::CloseHandle(file);
    return block;
}
} // namespace

CBitmapLoader::~CBitmapLoader()
{
    CBitmapLoader::Detach();
}

bool CBitmapLoader::Load(const char* module, unsigned short id)
{
    Detach();
    HINSTANCE instance = module ? ::GetResourceModule(module) : nullptr;
    if (module && !instance)
        return false;
    mBitmap = ::LoadBitmap(instance, MAKEINTRESOURCE(id));
    return mBitmap != nullptr;
}

bool CBitmapLoader::Load(const char* file)
{
    Detach();
    if (!file)
        return false;
    DWORD size = 0;
    HGLOBAL block = ReadWholeFile(file, size);
    if (!block)
        return false;
    // From here the stream owns the block and frees it when released; before, the block is ours.
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)))
    {
        ::GlobalFree(block);
        return false;
    }
    HRESULT result = ::OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                      reinterpret_cast<void**>(&mPicture));
    stream->Release();
    if (FAILED(result) || !mPicture)
    {
        mPicture = nullptr;
        return false;
    }
    OLE_HANDLE handle = 0;
    BITMAP info{};
    if (FAILED(mPicture->get_Handle(&handle)) || !Describe(reinterpret_cast<HBITMAP>(handle), info))
    {
        Detach();
        return false;
    }
    mBitmap = reinterpret_cast<HBITMAP>(handle);
    return true;
}

void CBitmapLoader::Detach()
{
    if (mPicture)
    {
        // The picture owns its bitmap.
        mBitmap = nullptr;
        mPicture->Release();
        mPicture = nullptr;
    }
    else if (mBitmap)
    {
        ::DeleteObject(mBitmap);
        mBitmap = nullptr;
    }
}

int CBitmapLoader::GetWidth()
{
    BITMAP info{};
    return Describe(mBitmap, info) ? info.bmWidth : 0;
}

int CBitmapLoader::GetHeight()
{
    BITMAP info{};
    return Describe(mBitmap, info) ? -info.bmHeight : 0;
}

HBITMAP CBitmapLoader::GetBitmap()
{
    return mBitmap;
}

EColorFormat CBitmapLoader::GetColor()
{
    if (!mBitmap)
        return ColorNone;
    HDC screen = ::GetDC(nullptr);
    struct
    {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    EColorFormat color = ColorNone;
    if (::GetDIBits(screen, mBitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
    {
        switch (info.header.biBitCount)
        {
            case 8:
                color = static_cast<EColorFormat>(100);
                break;
            case 16:
                // The masks of a 16-bit picture tell 5-6-5 from 5-5-5.
                info.header.biCompression = BI_BITFIELDS;
                ::GetDIBits(screen, mBitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS);
                color = info.masks[0] == 0xF800 ? ColorRgb565 : ColorRgb555;
                break;
            case 24:
                color = ColorRgb24;
                break;
            case 32:
                color = ColorRgb32;
                break;
            default:
                break;
        }
    }
    ::ReleaseDC(nullptr, screen);
    return color;
}

unsigned char* CBitmapLoader::GetData()
{
    BITMAP info{};
    if (!Describe(mBitmap, info) || info.bmWidthBytes <= 0 || info.bmHeight <= 0)
        return nullptr;
    size_t size = size_t(info.bmWidthBytes) * size_t(info.bmHeight);
    auto* data = new (std::nothrow) unsigned char[size];
    if (!data)
        return nullptr;
    if (info.bmBits)
    {
        std::memcpy(data, info.bmBits, size);
        return data;
    }
    // A device bitmap's bits, top line first, as it holds them.
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    layout.bmiHeader.biWidth = info.bmWidth;
    layout.bmiHeader.biHeight = -info.bmHeight;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = info.bmBitsPixel;
    layout.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    int lines = info.bmBitsPixel == 32
                    ? ::GetDIBits(screen, mBitmap, 0, UINT(info.bmHeight), data, &layout, DIB_RGB_COLORS)
                    : 0;
    ::ReleaseDC(nullptr, screen);
    if (lines != info.bmHeight)
    {
        delete[] data;
        return nullptr;
    }
    return data;
}

bool CDcBitmapLoader::Load(const char* module, unsigned short id)
{
    Detach();
    if (!CBitmapLoader::Load(module, id))
        return false;
    CopyPicture();
    return true;
}

bool CDcBitmapLoader::Load(const char* file)
{
    Detach();
    if (!CBitmapLoader::Load(file))
        return false;
    CopyPicture();
    return true;
}

void CDcBitmapLoader::CopyPicture()
{
    mDcBitmap.CopyBitmap(mBitmap, GetWidth(), GetHeight());
}

void CDcBitmapLoader::Detach()
{
    mDcBitmap.ResetBuffer();
    CBitmapLoader::Detach();
}

int CDcBitmapLoader::GetHeight()
{
    return -CBitmapLoader::GetHeight();
}

HBITMAP CDcBitmapLoader::GetBitmap()
{
    return mDcBitmap.GetBitmap();
}

EColorFormat CDcBitmapLoader::GetColor()
{
    return ColorRgb32;
}

unsigned char* CDcBitmapLoader::GetData()
{
    return mDcBitmap.GetBuffer();
}
