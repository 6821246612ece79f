#pragma once

#include "corekit/Export.h"
#include "corekit/Handle.h"
#include "win32/Types.h"

#include <cstddef>

// The typed byte stream persistent objects write their fields to and read them from. Integers are stored
// most significant byte first, float and double least significant first; a text is its length counting
// the terminating zero, then the bytes with the zero; a block is its size, then its bytes. Every stored
// byte passes through a fixed byte permutation. Nothing tags types or field boundaries: a stream is read
// back by the loads of the same types in the same order.
//
// A read beyond the stored bytes delivers zeros and moves to the end. When a reader finds something it
// cannot read on from (an unknown type code), it abandons the load. Either way every later read delivers
// zeros and IsLoadComplete tells the caller that the load did not complete.
class COREKIT_API CPersistStorage
{
public:
    CPersistStorage() = default;
    CPersistStorage(const CPersistStorage&) = default;
    CPersistStorage& operator=(const CPersistStorage&) = default;
    virtual ~CPersistStorage() = default;

    virtual void Save(const CHandle& handle);
    virtual void Save(const char* text);
    virtual void Save(float v);
    virtual void Save(double v);
    virtual void Save(LONG v);
    virtual void Save(ULONG v);
    virtual void Save(SHORT v);
    virtual void Save(USHORT v);
    virtual void Save(bool v);
    virtual void Save(char v);
    virtual void Save(unsigned char v);
    // The bytes unchanged, without a length.
    virtual void Save(const unsigned char* data, ULONG len);

    // Starts reading at the first byte when no read has started yet, or always when force is set.
    virtual void ResetLoad(bool force);

    virtual void Load(CHandle& handle);
    virtual void Load(LONG* v);
    // A stored text into a buffer of size bytes: cut to fit and always terminated (when size > 0). The
    // whole stored text is consumed either way, so the stream stays in step.
    virtual void LoadText(char* text, ULONG size);
    template <size_t N>
    void Load(char (&text)[N])
    {
        LoadText(text, static_cast<ULONG>(N));
    }
    virtual void Load(float& v);
    virtual void Load(double& v);
    virtual void Load(LONG& v);
    virtual void Load(ULONG& v);
    virtual void Load(SHORT& v);
    virtual void Load(USHORT& v);
    virtual void Load(bool& v);
    virtual void Load(char& v);
    virtual void Load(unsigned char& v);
    // len bytes as stored, without a length.
    virtual void Load(unsigned char* buffer, ULONG len);

    // The stored (substituted) bytes; the stream keeps them.
    virtual unsigned char* GetData(ULONG& size);
    // Replaces the stored bytes by a copy of already substituted bytes and restarts reading.
    virtual void SetData(const unsigned char* data, ULONG len);

    // Gives up the running load: later reads deliver zeros until the reading restarts.
    virtual void AbandonLoad();
    bool IsLoadComplete() const { return mLoadComplete; }

    // Builds the inverse table; run once at library load.
    static bool Initialize();

    static const unsigned char sSaveLookup[256];
    static unsigned char sLoadLookup[256];
    static bool sInitialized;

private:
    ULONG Remaining() const;
    // A read that found too few bytes: at the end, and the load is not complete.
    void ReadBeyondEnd();

    CHandle mBytes;
    bool mReadStarted = false;
    ULONG mReadPos = 0;
    bool mLoadComplete = true;
};
