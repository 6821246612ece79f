#pragma once

// CMediaType: an AM_MEDIA_TYPE that owns its format block (task memory) and its interface reference, with
// value semantics. FOURCCMap: the subtype GUID of a four-character code.

#include "dshow/MediaTypes.h"

class CMediaType : public AM_MEDIA_TYPE
{
public:
    CMediaType();
    explicit CMediaType(const GUID* majorType);
    CMediaType(const AM_MEDIA_TYPE& type, HRESULT* result = nullptr);
    CMediaType(const CMediaType& type, HRESULT* result = nullptr);
    ~CMediaType();

    CMediaType& operator=(const CMediaType& type);
    CMediaType& operator=(const AM_MEDIA_TYPE& type);
    // Equal major type, subtype, format type and format bytes.
    bool operator==(const CMediaType& type) const;
    bool operator!=(const CMediaType& type) const { return !(*this == type); }

    HRESULT Set(const CMediaType& type);
    HRESULT Set(const AM_MEDIA_TYPE& type);
    BOOL IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }

    const GUID* Type() const { return &majortype; }
    void SetType(const GUID* type) { majortype = *type; }
    const GUID* Subtype() const { return &subtype; }
    void SetSubtype(const GUID* type) { subtype = *type; }
    const GUID* FormatType() const { return &formattype; }
    void SetFormatType(const GUID* type) { formattype = *type; }

    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    BOOL IsTemporalCompressed() const { return bTemporalCompression; }
    ULONG GetSampleSize() const;
    // A size of 0 marks the samples as variable-size.
    void SetSampleSize(ULONG size);
    void SetVariableSize();
    void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }

    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    // Copies the bytes into a block of the type's own; FALSE when out of memory.
    BOOL SetFormat(const BYTE* format, ULONG length);
    void ResetFormatBuffer();
    // A new block of the length (the old one is freed); null when out of memory.
    BYTE* AllocFormatBuffer(ULONG length);
    // Grows or shrinks the block keeping its bytes; new bytes are zero.
    BYTE* ReallocFormatBuffer(ULONG length);
    void InitMediaType();

    // A partial type leaves the major type, subtype or format type null: any matches there. A type is
    // partially specified when its major type or its format type is null.
    BOOL MatchesPartial(const CMediaType* partial) const;
    BOOL IsPartiallySpecified() const;
};

// The subtype {fourcc-0000-0010-8000-00AA00389B71}.
class FOURCCMap : public GUID
{
public:
    FOURCCMap();
    explicit FOURCCMap(DWORD fourcc);
    explicit FOURCCMap(const GUID* guid);
    DWORD GetFOURCC() const { return Data1; }
    void SetFOURCC(DWORD fourcc);
    // Whether the GUID is of the four-character code form.
    static bool IsFourCC(REFGUID guid);
};
