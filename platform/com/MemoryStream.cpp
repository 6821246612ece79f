#include "com/Stream.h"

#include "com/UnknownImpl.h"
#include "win32/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{

// Identifies the streams of this file to GetHGlobalFromStream.
DEFINE_GUID(IID_CMemoryStream, 0x4F1C2E3A, 0x6B7D, 0x4E21, 0x9A, 0x55, 0x1D, 0x3B, 0x7C, 0x90, 0xE2, 0x14);

// The block and the stream's size, shared by a stream and its clones.
struct SMemory
{
    std::mutex lock;
    HGLOBAL memory = nullptr;
    ULONGLONG size = 0;
    bool deleteOnRelease = false;

    ~SMemory()
    {
        if (deleteOnRelease)
            GlobalFree(memory);
    }

    // Resizes the block to exactly the new size, so that GlobalSize tells the stream's size; bytes
    // added are zeroed. A fixed block cannot grow. Under the lock.
    HRESULT Resize(ULONGLONG bytes)
    {
        if (bytes == size)
            return S_OK;
        if (bytes > ULONGLONG(SIZE_T(-1) / 2))
            return STG_E_MEDIUMFULL;
        if (GlobalReAlloc(memory, SIZE_T(bytes), GMEM_ZEROINIT) != memory)
            return STG_E_MEDIUMFULL;
        size = bytes;
        return S_OK;
    }
};

class CMemoryStream : public CUnknownImpl<IStream>
{
public:
    CMemoryStream(std::shared_ptr<SMemory> memory, ULONGLONG position)
        : mMemory(std::move(memory)), mPosition(position)
    {
    }

    HGLOBAL Memory() const { return mMemory->memory; }

    STDMETHODIMP Read(void* buffer, ULONG bytes, ULONG* read) override
    {
        if (!buffer && bytes)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> guard(mMemory->lock);
        ULONGLONG available = mPosition < mMemory->size ? mMemory->size - mPosition : 0;
        ULONG count = ULONG(std::min<ULONGLONG>(bytes, available));
        if (count)
        {
            const char* bytesNow = static_cast<const char*>(GlobalLock(mMemory->memory));
            std::memcpy(buffer, bytesNow + mPosition, count);
            GlobalUnlock(mMemory->memory);
        }
        mPosition += count;
        if (read)
            *read = count;
        return S_OK;
    }

    STDMETHODIMP Write(const void* buffer, ULONG bytes, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer && bytes)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> guard(mMemory->lock);
        if (mPosition + bytes > mMemory->size)
        {
            HRESULT hr = mMemory->Resize(mPosition + bytes);
            if (FAILED(hr))
                return hr;
        }
        if (bytes)
        {
            char* bytesNow = static_cast<char*>(GlobalLock(mMemory->memory));
            std::memcpy(bytesNow + mPosition, buffer, bytes);
            GlobalUnlock(mMemory->memory);
        }
        mPosition += bytes;
        if (written)
            *written = bytes;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        std::lock_guard<std::mutex> guard(mMemory->lock);
        LONGLONG base;
        switch (origin)
        {
            case STREAM_SEEK_SET:
                base = 0;
                break;
            case STREAM_SEEK_CUR:
                base = LONGLONG(mPosition);
                break;
            case STREAM_SEEK_END:
                base = LONGLONG(mMemory->size);
                break;
            default:
                return STG_E_INVALIDFUNCTION;
        }
        LONGLONG target;
        if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
            return STG_E_INVALIDFUNCTION;
        mPosition = ULONGLONG(target);
        if (position)
            position->QuadPart = mPosition;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER size) override
    {
        std::lock_guard<std::mutex> guard(mMemory->lock);
        return mMemory->Resize(size.QuadPart);
    }

    STDMETHODIMP CopyTo(IStream* destination, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                        ULARGE_INTEGER* written) override
    {
        if (!destination)
            return STG_E_INVALIDPOINTER;
        ULONGLONG totalRead = 0, totalWritten = 0;
        HRESULT hr = S_OK;
        char chunk[16384];
        while (totalRead < bytes.QuadPart)
        {
            ULONG want = ULONG(std::min<ULONGLONG>(sizeof(chunk), bytes.QuadPart - totalRead));
            ULONG got = 0;
            hr = Read(chunk, want, &got);
            if (FAILED(hr) || got == 0)
                break;
            totalRead += got;
            ULONG put = 0;
            hr = destination->Write(chunk, got, &put);
            totalWritten += put;
            if (FAILED(hr) || put < got)
                break;
        }
        if (read)
            read->QuadPart = totalRead;
        if (written)
            written->QuadPart = totalWritten;
        return FAILED(hr) ? hr : S_OK;
    }

    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }

    STDMETHODIMP Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        std::memset(stat, 0, sizeof(*stat));
        stat->type = STGTY_STREAM;
        std::lock_guard<std::mutex> guard(mMemory->lock);
        stat->cbSize.QuadPart = mMemory->size;
        stat->grfMode = STGM_READWRITE;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** stream) override
    {
        if (!stream)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> guard(mMemory->lock);
        *stream = new (std::nothrow) CMemoryStream(mMemory, mPosition);
        return *stream ? S_OK : E_OUTOFMEMORY;
    }

protected:
    void* QueryOther(REFIID iid) override
    {
        if (iid == IID_ISequentialStream)
            return static_cast<ISequentialStream*>(this);
        if (iid == IID_CMemoryStream)
            return this;
        return nullptr;
    }

private:
    std::shared_ptr<SMemory> mMemory;
    ULONGLONG mPosition; // guarded by the memory's lock
};

} // namespace

extern "C"
{

    HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream)
    {
        if (!stream)
            return E_INVALIDARG;
        *stream = nullptr;
        auto shared = std::make_shared<SMemory>();
        if (memory)
        {
            if (GlobalFlags(memory) == GMEM_INVALID_HANDLE)
                return E_INVALIDARG;
            shared->memory = memory;
            shared->size = GlobalSize(memory);
        }
        else
        {
            shared->memory = GlobalAlloc(GMEM_MOVEABLE, 0);
            if (!shared->memory)
                return E_OUTOFMEMORY;
        }
        shared->deleteOnRelease = deleteOnRelease;
        *stream = new (std::nothrow) CMemoryStream(shared, 0);
        if (!*stream)
        {
            shared->deleteOnRelease = false;
            if (!memory)
                GlobalFree(shared->memory);
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory)
    {
        if (!memory)
            return E_INVALIDARG;
        *memory = nullptr;
        CMemoryStream* ours = nullptr;
        if (!stream || FAILED(stream->QueryInterface(IID_CMemoryStream, reinterpret_cast<void**>(&ours))))
            return E_INVALIDARG;
        *memory = ours->Memory();
        ours->Release();
        return S_OK;
    }

} // extern "C"
