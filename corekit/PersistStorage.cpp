#include "corekit/PersistStorage.h"

#include <cstring>

// The byte permutation of every stored stream. It is part of every file ever written: never change it.
const unsigned char CPersistStorage::sSaveLookup[256] = {
    0x03, 0x09, 0x52, 0x63, 0x13, 0x17, 0x04, 0x35, 0x0B, 0x19, 0x23, 0x99, 0xAD, 0xEC, 0x4B, 0x1F,
    0x0F, 0xA4, 0x1D, 0xF1, 0x2D, 0x21, 0xE6, 0x2F, 0x29, 0xE5, 0x15, 0x38, 0xB2, 0xBA, 0x93, 0xEE,
    0x5D, 0x39, 0x49, 0xF9, 0x53, 0xDE, 0xF0, 0xB8, 0x51, 0xD5, 0x98, 0x7C, 0xAE, 0x5E, 0x18, 0xB6,
    0x20, 0xE1, 0xE0, 0x59, 0x47, 0x41, 0x24, 0x89, 0x33, 0x84, 0xA2, 0xC9, 0x27, 0x14, 0x7D, 0x58,
    0x6C, 0xC5, 0x16, 0xD0, 0x02, 0x7B, 0x01, 0xBE, 0xD4, 0xD3, 0xD6, 0xC0, 0xCB, 0x8D, 0x07, 0xAA,
    0x80, 0x3A, 0xE2, 0x8F, 0x37, 0x4C, 0x5B, 0x77, 0xFA, 0xED, 0xB5, 0x72, 0x92, 0x70, 0xF8, 0x75,
    0x05, 0xE8, 0x81, 0x32, 0x1B, 0x6B, 0x6F, 0x97, 0x40, 0xF6, 0xB0, 0xB3, 0xA8, 0xD1, 0x9D, 0x94,
    0x79, 0xCA, 0x42, 0xBB, 0x64, 0xBF, 0x5C, 0xA1, 0xCC, 0x3C, 0x4F, 0xC6, 0x3F, 0xB1, 0x45, 0xDB,
    0x83, 0x9B, 0xAB, 0xE3, 0x43, 0x28, 0xFE, 0xDD, 0xE9, 0xC3, 0x4D, 0xCD, 0xC8, 0xE7, 0x73, 0xF2,
    0x67, 0xC1, 0x25, 0xA3, 0xDF, 0x9F, 0x55, 0xB7, 0x50, 0x76, 0x5F, 0xAF, 0x11, 0x2C, 0x87, 0xEB,
    0xFC, 0xA7, 0xD7, 0x8A, 0x6A, 0xAC, 0x9A, 0x66, 0x85, 0x1E, 0x69, 0x0A, 0xF5, 0xD9, 0x0D, 0x56,
    0xF3, 0xF4, 0xC4, 0xBD, 0x91, 0x4A, 0x78, 0xB9, 0x71, 0x36, 0x8C, 0x2A, 0xA9, 0xC7, 0x65, 0x06,
    0x6D, 0x30, 0xDC, 0xFD, 0x2E, 0xCF, 0x62, 0x0E, 0x00, 0x88, 0x34, 0x3E, 0x54, 0x7A, 0xC2, 0x96,
    0xFB, 0x22, 0x6E, 0xD2, 0x68, 0x1C, 0x57, 0x8E, 0x4E, 0x60, 0xBC, 0xFF, 0x0C, 0xD8, 0x31, 0x26,
    0x74, 0xB4, 0x8B, 0xE4, 0x12, 0x90, 0x3D, 0xF7, 0x10, 0x5A, 0x61, 0xEF, 0xA5, 0x1A, 0x2B, 0x86,
    0xA0, 0x44, 0x95, 0xEA, 0x08, 0x9C, 0x7F, 0xCE, 0x3B, 0x48, 0xA6, 0xDA, 0x9E, 0x7E, 0x82, 0x46,
};

unsigned char CPersistStorage::sLoadLookup[256];
bool CPersistStorage::sInitialized = false;

bool CPersistStorage::Initialize()
{
    for (int i = 0; i < 256; ++i)
        sLoadLookup[sSaveLookup[i]] = static_cast<unsigned char>(i);
    return true;
}

namespace
{
template <typename T>
void BigEndian(T v, unsigned char* out)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(static_cast<ULONG>(v) >> (8 * (sizeof(T) - 1 - i)));
}

template <typename T>
T FromBigEndian(const unsigned char* in)
{
    ULONG v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = (v << 8) | in[i];
    return static_cast<T>(v);
}

// The value's IEEE 754 bytes, least significant first on every machine.
template <typename Bits, typename T>
void LittleEndian(T v, unsigned char* out)
{
    Bits bits;
    std::memcpy(&bits, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <typename Bits, typename T>
T FromLittleEndian(const unsigned char* in)
{
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<Bits>(in[i]) << (8 * i);
    T v;
    std::memcpy(&v, &bits, sizeof(T));
    return v;
}
} // namespace

void CPersistStorage::Save(const unsigned char* data, ULONG len)
{
    if (len == 0)
        return;
    const ULONG start = mBytes.GetSize();
    mBytes.Append(data, len);
    unsigned char* out = mBytes.GetPtr(start);
    for (ULONG i = 0; i < len; ++i)
        out[i] = sSaveLookup[out[i]];
}

void CPersistStorage::Save(bool v)
{
    const unsigned char b = v ? 1 : 0;
    Save(&b, 1);
}

void CPersistStorage::Save(char v)
{
    const auto b = static_cast<unsigned char>(v);
    Save(&b, 1);
}

void CPersistStorage::Save(unsigned char v)
{
    Save(&v, 1);
}

void CPersistStorage::Save(SHORT v)
{
    unsigned char b[2];
    BigEndian(static_cast<USHORT>(v), b);
    Save(b, 2);
}

void CPersistStorage::Save(USHORT v)
{
    unsigned char b[2];
    BigEndian(v, b);
    Save(b, 2);
}

void CPersistStorage::Save(LONG v)
{
    unsigned char b[4];
    BigEndian(static_cast<ULONG>(v), b);
    Save(b, 4);
}

void CPersistStorage::Save(ULONG v)
{
    unsigned char b[4];
    BigEndian(v, b);
    Save(b, 4);
}

void CPersistStorage::Save(float v)
{
    unsigned char b[4];
    LittleEndian<uint32_t>(v, b);
    Save(b, 4);
}

void CPersistStorage::Save(double v)
{
    unsigned char b[8];
    LittleEndian<uint64_t>(v, b);
    Save(b, 8);
}

void CPersistStorage::Save(const char* text)
{
    if (!text)
        text = "";
    const auto n = static_cast<ULONG>(std::strlen(text) + 1);
    Save(n);
    Save(reinterpret_cast<const unsigned char*>(text), n);
}

void CPersistStorage::Save(const CHandle& handle)
{
    Save(handle.GetSize());
    Save(handle.GetBuffer(), handle.GetSize());
}

void CPersistStorage::ResetLoad(bool force)
{
    if (!mReadStarted || force)
    {
        mReadStarted = true;
        mReadPos = 0;
        mLoadComplete = true;
    }
}

// Nothing remains to read once the load was abandoned, even when bytes were appended since.
ULONG CPersistStorage::Remaining() const
{
    return mLoadComplete ? mBytes.GetSize() - mReadPos : 0;
}

void CPersistStorage::Load(unsigned char* buffer, ULONG len)
{
    ResetLoad(false);
    if (len > Remaining())
    {
        if (len > 0)
            std::memset(buffer, 0, len);
        ReadBeyondEnd();
        return;
    }
    const unsigned char* in = mBytes.GetPtr(mReadPos);
    for (ULONG i = 0; i < len; ++i)
        buffer[i] = sLoadLookup[in[i]];
    mReadPos += len;
}

void CPersistStorage::Load(bool& v)
{
    unsigned char b;
    Load(&b, 1);
    v = b != 0;
}

void CPersistStorage::Load(char& v)
{
    unsigned char b;
    Load(&b, 1);
    v = static_cast<char>(b);
}

void CPersistStorage::Load(unsigned char& v)
{
    Load(&v, 1);
}

void CPersistStorage::Load(SHORT& v)
{
    unsigned char b[2];
    Load(b, 2);
    v = static_cast<SHORT>(FromBigEndian<USHORT>(b));
}

void CPersistStorage::Load(USHORT& v)
{
    unsigned char b[2];
    Load(b, 2);
    v = FromBigEndian<USHORT>(b);
}

void CPersistStorage::Load(LONG& v)
{
    unsigned char b[4];
    Load(b, 4);
    v = static_cast<LONG>(FromBigEndian<ULONG>(b));
}

void CPersistStorage::Load(ULONG& v)
{
    unsigned char b[4];
    Load(b, 4);
    v = FromBigEndian<ULONG>(b);
}

void CPersistStorage::Load(LONG* v)
{
    LONG value;
    Load(value);
    if (v)
        *v = value;
}

void CPersistStorage::Load(float& v)
{
    unsigned char b[4];
    Load(b, 4);
    v = FromLittleEndian<uint32_t, float>(b);
}

void CPersistStorage::Load(double& v)
{
    unsigned char b[8];
    Load(b, 8);
    v = FromLittleEndian<uint64_t, double>(b);
}

void CPersistStorage::LoadText(char* text, ULONG size)
{
    ULONG n = 0;
    Load(n);
    if (n > Remaining())
    {
        // A length beyond the stored bytes is a read beyond the end: an empty text.
        ReadBeyondEnd();
        if (text && size > 0)
            text[0] = 0;
        return;
    }
    const unsigned char* in = mBytes.GetPtr(mReadPos);
    if (text && size > 0)
    {
        const ULONG copied = n < size ? n : size - 1;
        for (ULONG i = 0; i < copied; ++i)
            text[i] = static_cast<char>(sLoadLookup[in[i]]);
        text[copied] = 0;
    }
    mReadPos += n;
}

void CPersistStorage::Load(CHandle& handle)
{
    ULONG size = 0;
    Load(size);
    if (size > Remaining())
    {
        ReadBeyondEnd();
        handle.Allocate(0, true);
        return;
    }
    handle.Allocate(size, true);
    Load(handle.GetBuffer(), size);
}

unsigned char* CPersistStorage::GetData(ULONG& size)
{
    size = mBytes.GetSize();
    return mBytes.GetBuffer();
}

void CPersistStorage::SetData(const unsigned char* data, ULONG len)
{
    mBytes.Clean();
    if (data && len > 0)
        mBytes.Append(data, len);
    mReadStarted = false;
    mReadPos = 0;
    mLoadComplete = true;
}

void CPersistStorage::AbandonLoad()
{
    ResetLoad(false);
    ReadBeyondEnd();
}

void CPersistStorage::ReadBeyondEnd()
{
    mReadPos = mBytes.GetSize();
    mLoadComplete = false;
}
