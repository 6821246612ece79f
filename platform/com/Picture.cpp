#include "com/Picture.h"

#include "com/PictureDecoder.h"
#include "com/UnknownImpl.h"
#include "ui/WinGdi.h"

#include <cstring>
#include <new>
#include <vector>

namespace
{

// Files larger than this are no pictures of ours; they are not read whole into memory.
constexpr ULONGLONG kMaxPictureFile = 256ull << 20;

// Pixels to HIMETRIC (0.01 mm) at 96 pixels an inch.
LONG Himetric(LONG pixels)
{
    return static_cast<LONG>((static_cast<LONGLONG>(pixels) * 2540 + 48) / 96);
}

class CPicture : public CUnknownImpl<IPicture>
{
public:
    CPicture(HBITMAP bitmap, LONG width, LONG height) : mBitmap(bitmap), mWidth(width), mHeight(height) {}

    STDMETHODIMP get_Handle(OLE_HANDLE* handle) override
    {
        if (!handle)
            return E_POINTER;
        *handle = reinterpret_cast<OLE_HANDLE>(mBitmap);
        return S_OK;
    }
    STDMETHODIMP get_hPal(OLE_HANDLE* palette) override
    {
        if (!palette)
            return E_POINTER;
        *palette = 0;
        return S_OK;
    }
    STDMETHODIMP get_Type(SHORT* type) override
    {
        if (!type)
            return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* width) override
    {
        if (!width)
            return E_POINTER;
        *width = Himetric(mWidth);
        return S_OK;
    }
    STDMETHODIMP get_Height(OLE_YSIZE_HIMETRIC* height) override
    {
        if (!height)
            return E_POINTER;
        *height = Himetric(mHeight);
        return S_OK;
    }
    // Drawing, palettes, selection into a context and saving are not offered.
    STDMETHODIMP Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC,
                        OLE_YSIZE_HIMETRIC, LPCRECT) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP set_hPal(OLE_HANDLE) override { return E_NOTIMPL; }
    STDMETHODIMP get_CurDC(HDC* dc) override
    {
        if (!dc)
            return E_POINTER;
        *dc = nullptr;
        return S_OK;
    }
    STDMETHODIMP SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return E_NOTIMPL; }
    STDMETHODIMP get_KeepOriginalFormat(BOOL* keep) override
    {
        if (!keep)
            return E_POINTER;
        *keep = mKeepOriginalFormat;
        return S_OK;
    }
    STDMETHODIMP put_KeepOriginalFormat(BOOL keep) override
    {
        mKeepOriginalFormat = keep;
        return S_OK;
    }
    STDMETHODIMP PictureChanged() override { return S_OK; }
    STDMETHODIMP SaveAsFile(LPSTREAM, BOOL, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Attributes(DWORD* attributes) override
    {
        if (!attributes)
            return E_POINTER;
        *attributes = 0;
        return S_OK;
    }

private:
    ~CPicture() override { DeleteObject(mBitmap); }

    HBITMAP mBitmap;
    LONG mWidth;
    LONG mHeight;
    BOOL mKeepOriginalFormat = FALSE;
};

// The bytes the picture is read from: size of them from the stream's position, or all that is left.
HRESULT ReadPictureBytes(LPSTREAM stream, LONG size, std::vector<uint8_t>& bytes)
{
    ULONGLONG wanted = size > 0 ? static_cast<ULONGLONG>(size) : 0;
    if (wanted == 0)
    {
        STATSTG stat{};
        ULARGE_INTEGER position{};
        LARGE_INTEGER none{};
        if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
            FAILED(stream->Seek(none, STREAM_SEEK_CUR, &position)))
            return CTL_E_INVALIDPICTURE;
        wanted = stat.cbSize.QuadPart > position.QuadPart ? stat.cbSize.QuadPart - position.QuadPart : 0;
    }
    if (wanted == 0 || wanted > kMaxPictureFile)
        return CTL_E_INVALIDPICTURE;
    try
    {
        bytes.resize(static_cast<size_t>(wanted));
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    ULONG read = 0;
    // A stream that ends before the size asked for holds a cut picture.
    if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(wanted), &read)) || read != wanted)
        return CTL_E_INVALIDPICTURE;
    return S_OK;
}

// A 32-bit DIB section, bottom line first, holding the decoded pixels.
HBITMAP MakeBitmap(const com::SDecodedPicture& picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return nullptr;
    size_t row = size_t(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + size_t(picture.height - 1 - y) * row,
                    picture.bgrx.data() + size_t(y) * row, row);
    return bitmap;
}

} // namespace

extern "C"
{

    HRESULT WINAPI OleLoadPicture(LPSTREAM stream, LONG size, BOOL, REFIID iid, LPVOID* object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!stream)
            return E_POINTER;
        if (iid != IID_IPicture && iid != IID_IUnknown)
            return E_NOINTERFACE;
        std::vector<uint8_t> bytes;
        HRESULT result = ReadPictureBytes(stream, size, bytes);
        if (FAILED(result))
            return result;
        com::SDecodedPicture decoded;
        if (!com::DecodePicture(bytes.data(), bytes.size(), decoded))
            return CTL_E_INVALIDPICTURE;
        bytes.clear();
        HBITMAP bitmap = MakeBitmap(decoded);
        if (!bitmap)
            return E_OUTOFMEMORY;
        auto* picture = new (std::nothrow) CPicture(bitmap, decoded.width, decoded.height);
        if (!picture)
        {
            DeleteObject(bitmap);
            return E_OUTOFMEMORY;
        }
        result = picture->QueryInterface(iid, object);
        picture->Release();
        return result;
    }

} // extern "C"
