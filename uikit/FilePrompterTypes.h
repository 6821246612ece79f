#pragma once

// The standard media filter lists for a CFilePrompter.

#include "uikit/Export.h"

#include "win32/Types.h"

class CFilePrompter;

// The container numbers (1 AVI, 2 MPEG-1 or MP3 output, 4 Windows Media, 5 WAV, 1000 OGG, ...) are
// defined with the media system, which keeps this 32-bit underlying type.
enum ESplitterType : LONG;

class UIKIT_API UFilePrompterTypes
{
public:
    // type 1: video files; type 2: with flags bit 2 the audio files, then with flags bit 1 the video
    // files and DVD. A null prompter is ignored.
    static void FillOpenPrompter(CFilePrompter* prompter, LONG flags, LONG type);
    // The one filter of an output: type 1 (video) or 2 (audio) and its container. A null prompter is
    // ignored.
    static void FillSavePrompter(CFilePrompter* prompter, LONG type, ESplitterType container);
};
