#pragma once

// The basic types of the movie toolbox: 16-bit result codes, four-character codes (first character in
// the high byte), 16.16 fixed-point numbers, relocatable blocks reached through a handle (a pointer to
// the block's master pointer), Pascal strings and QuickDraw rectangles. Every "long" is 32-bit.

#include <cstdint>

typedef int16_t OSErr;
typedef int8_t SInt8;
typedef int16_t SInt16;
typedef int32_t SInt32;
typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef uint32_t UInt32;
typedef unsigned char Boolean;
typedef unsigned char Byte;
typedef uint32_t FourCharCode;
typedef FourCharCode OSType;
typedef int32_t Fixed;
typedef uint32_t UnsignedFixed;
typedef char* Ptr;
typedef Ptr* Handle;
typedef int32_t Size;
typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;

struct Rect
{
    short top;
    short left;
    short bottom;
    short right;
};

constexpr Fixed fixed1 = 0x00010000;

constexpr OSType FOUR_CHAR_CODE(const char (&code)[5])
{
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
           OSType(UInt8(code[3]));
}

enum : OSErr
{
    noErr = 0,
    ioErr = -36,
    eofErr = -39,
    fnfErr = -43,
    paramErr = -50,
    rfNumErr = -51,
    memFullErr = -108,
    nilHandleErr = -109,
    cDepthErr = -157,
    badFormat = -206,
    siUnknownInfoType = -231,
    invalidMedia = -2008,
    invalidTrack = -2009,
    invalidMovie = -2010,
    movieToolboxUninitialized = -2020,
    userDataItemNotFound = -2026,
    badTrackIndex = -2028,
    timeNotInMedia = -2032,
    invalidSampleDescIndex = -2039,
    invalidSampleDescription = -2041,
    noMovieFound = -2048,
    qtmlDllLoadErr = -2092,
    qtmlDllEntryNotFoundErr = -2093,
    codecErr = -8960,
};
