#pragma once

// Where the media model meets the graph administrators: the settings of a model object copied into an
// administrator before it builds its graph, and the facts a playback administrator probed from its file
// copied back into the model through the model's setters. The overloads nest, so each model class is
// translated in one place. Nothing is checked here: the model's validators and the administrators'
// graph building do that.

#include "mediapanels/Export.h"

class CAudioBatch;
class CAudioCaptureSetting2;
class CAudioCodec;
class CAudioConverterAdministrator;
class CAudioInput;
class CAudioReader;
class CAudioRecordingAdministrator;
class CAudioType;
class CAudioWriter;
class CAudioWriterAdministrator;
class CAudioFileHandler;
class CAudioSource;
class CAudioInfo;
class CConvertVideo;
class CFilePlaybackAdministrator;
class CPersistFile;
class CScreenCaptureAdministrator;
class CScreenInput;
class CScreenRecorderSetting;
class CSlideShow;
class CSlideShowHandler;
class CSlideShowPlaybackAdministrator;
class CSlideShowVideoWriterAdministrator;
class CVideoBatch;
class CVideoCodec;
class CVideoConverterAdministrator;
class CVideoInfo;
class CVideoInput;
class CVideoOutput;
class CVideoType;
class CVideoWriterAdministrator;
class CWmCodec;

class MEDIAPANELS_API UDirectShowBridge
{
public:
    UDirectShowBridge() = delete;

    // Model to administrator.
    static void Apply(const CPersistFile& file, CAudioWriterAdministrator& administrator);
    static void Apply(const CAudioCodec& codec, CAudioWriterAdministrator& administrator);
    static void Apply(const CWmCodec& codec, CAudioWriterAdministrator& administrator);
    static void Apply(const CVideoCodec& codec, CVideoWriterAdministrator& administrator);
    static void Apply(const CVideoOutput& output, CVideoWriterAdministrator& administrator);
    static void Apply(const CAudioType& type, CAudioWriterAdministrator& administrator);
    static void Apply(const CVideoType& type, CVideoWriterAdministrator& administrator);
    static void Apply(const CAudioInput& input, CAudioConverterAdministrator& administrator);
    static void Apply(const CVideoInput& input, CVideoConverterAdministrator& administrator);
    static void Apply(const CAudioWriter& writer, CAudioWriterAdministrator& administrator);
    static void Apply(const CAudioWriter& writer, CVideoWriterAdministrator& administrator);
    // The export of the main program.
    static void Apply(const CConvertVideo& job, CVideoConverterAdministrator& administrator);

    // Batches: the batch's output type and folder, an item's input, and both with the item's output path.
    static void Apply(const CAudioBatch& batch, CAudioConverterAdministrator& administrator);
    static void Apply(const CAudioReader& reader, CAudioConverterAdministrator& administrator);
    static void Apply(const CAudioBatch& batch, const CAudioReader& reader,
                      CAudioConverterAdministrator& administrator);
    static void Apply(const CVideoBatch& batch, CVideoConverterAdministrator& administrator);
    static void Apply(const CAudioReader& reader, CVideoConverterAdministrator& administrator);
    static void Apply(const CVideoBatch& batch, const CAudioReader& reader,
                      CVideoConverterAdministrator& administrator);

    // The screen recorder: what to capture, the sound, the output; the encoder's block size, and always
    // the input frame rate, whatever the output says.
    static void Apply(const CScreenInput& input, CScreenCaptureAdministrator& administrator);
    static void Apply(const CAudioSource& source, CScreenCaptureAdministrator& administrator);
    static void Apply(const CScreenRecorderSetting& setting, CScreenCaptureAdministrator& administrator);

    // The sound recorder: the device and its input line; the whole job, output and source.
    static void Apply(const CAudioSource& source, CAudioRecordingAdministrator& administrator);
    static void Apply(const CAudioCaptureSetting2& setting, CAudioRecordingAdministrator& administrator);

    // Slide shows: the slides at the output's size and the sound track; written to Windows Media the slides
    // are 640 x 480, and the writer's duration is the longer of the slides' and the sound track's.
    static void Apply(const CSlideShow& show, CSlideShowPlaybackAdministrator& administrator);
    static void Apply(const CSlideShow& show, CSlideShowVideoWriterAdministrator& administrator);

    // A reader's file opened for preview; soundOnly builds no video path.
    static void Apply(const CAudioReader& reader, CFilePlaybackAdministrator& administrator, bool soundOnly);

    // Administrator to model: the facts a built playback task probed from its file, through the setters.
    static void Apply(CFilePlaybackAdministrator& administrator, CAudioInfo& info);
    // The probed aspect ratio becomes the input aspect ratio (the original one is left as it is).
    static void Apply(CFilePlaybackAdministrator& administrator, CVideoInfo& info);
    static void Apply(CFilePlaybackAdministrator& administrator, CAudioInput& input);
    static void Apply(CFilePlaybackAdministrator& administrator, CVideoInput& input);
    static void Apply(CFilePlaybackAdministrator& administrator, CAudioReader& reader);

private:
    // The slides in order and the sound track, into the handlers of either slide-show administrator.
    static void ApplySlides(const CSlideShow& show, CSlideShowHandler& slides, CAudioFileHandler& soundTrack);
};
