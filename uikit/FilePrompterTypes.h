#pragma once

// The standard media filter lists for a CFilePrompter.

#include "uikit/Export.h"

#include "win32/Types.h"

class CFilePrompter;

class UIKIT_API UFilePrompterTypes
{
public:
    // type 1: video files; type 2: with flags bit 2 the audio files, then with flags bit 1 the video
    // files and DVD. A null prompter is ignored.
    static void FillOpenPrompter(CFilePrompter* prompter, LONG flags, LONG type);
    // The one filter of an output: type 1 (video) or 2 (audio) and the container number (an
    // ESplitterType value). A null prompter is ignored.
    static void FillSavePrompter(CFilePrompter* prompter, LONG type, LONG container);
};
