/*
 * Copies settings between the media model and the administrators of graphkit, field by field. The
 * Apply overloads are layered: those for a whole job or batch call those for its writer, input and
 * source, which call those for codecs and output. The static types of both arguments choose the
 * overload, so the casts decide whether only sound or also video settings are copied. Where two
 * steps set the same field the later one wins, which fixes the order in the batch and screen
 * recorder overloads. The last overloads run the other way, from a playback administrator into the
 * model.
 */
#include "mediapanels/DirectShowBridge.h"

#include "graphkit/AudioRecordingAdministrator.h"
#include "graphkit/AudioWriterAdministrator.h"
#include "graphkit/FilePlaybackAdministrator.h"
#include "graphkit/FilterUtils.h"
#include "graphkit/ScreenCaptureAdministrator.h"
#include "graphkit/SlideShowAdministrator.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "mediamodel/AudioCaptureSetting2.h"
#include "mediamodel/AudioCodec.h"
#include "mediamodel/AudioInput.h"
#include "mediamodel/AudioReader.h"
#include "mediamodel/AudioSource.h"
#include "mediamodel/AudioType.h"
#include "mediamodel/AudioWriter.h"
#include "mediamodel/ConvertVideo.h"
#include "mediamodel/MediaBatch.h"
#include "mediamodel/PersistFile.h"
#include "mediamodel/ScreenInput.h"
#include "mediamodel/ScreenRecorderSetting.h"
#include "mediamodel/SlideShow.h"
#include "mediamodel/VideoCodec.h"
#include "mediamodel/VideoInput.h"
#include "mediamodel/VideoOutput.h"
#include "mediamodel/VideoType.h"
#include "mediamodel/WmCodec.h"

#include <algorithm>

namespace
{
// The device and its line, into either capturing administrator.
template <typename TAdministrator>
void ApplySource(const CAudioSource& source, TAdministrator& administrator)
{
    // The administrator is a template parameter so that the screen capture and audio recording
    // overloads share these two calls.
    administrator.SetAudioSource(source.GetDevice());
    administrator.SetAudioConnector(source.GetConnector());
}
} // namespace

// The nested calls name their base types: a video type is an audio type and a video administrator an
// audio one, so an unqualified call would find the overload it is made from.

void UDirectShowBridge::Apply(const CPersistFile& file, CAudioWriterAdministrator& administrator)
{
    administrator.SetFilePath(file.GetFilePath());
}

void UDirectShowBridge::Apply(const CAudioCodec& codec, CAudioWriterAdministrator& administrator)
{
    // The cast checks nothing: the number held by the model has to be a value of EAudioType
    // already. The same holds for the other enum casts in these functions.
    administrator.SetAudioType(EAudioType(codec.GetAudioType()));
    // The keep flag is passed along with the explicit values, not in place of them; the rate,
    // channels, bits and bitrate are set whatever it says.
    administrator.SetUseOriginal(codec.GetKeepInfo());
    administrator.SetSampleRate(codec.GetSampleRate());
    administrator.SetChannelCount(codec.GetChannelCount());
    administrator.SetBitsPerSample(codec.GetBitsPerSample());
    administrator.SetAudioBitrate(codec.GetBitrate());
}

void UDirectShowBridge::Apply(const CWmCodec& codec, CAudioWriterAdministrator& administrator)
{
    administrator.SetProfile(codec.GetProfile());
}

void UDirectShowBridge::Apply(const CVideoCodec& codec, CVideoWriterAdministrator& administrator)
{
    administrator.SetVideoType(EVideoType(codec.GetVideoType()));
}

void UDirectShowBridge::Apply(const CVideoOutput& output, CVideoWriterAdministrator& administrator)
{
    // As with sound, both the keep flags and the explicit size and rate are handed over. The
    // screen recorder overload later replaces the frame rate flag set here.
    administrator.SetUseInputSize(output.GetKeepSize());
    administrator.SetWidth(output.GetWidth());
    administrator.SetHeight(output.GetHeight());
    administrator.SetUseInputFrameRate(output.GetKeepFrameRate());
    administrator.SetFrameRate(output.GetFrameRate());
    administrator.SetOutputAspectRatio(output.GetAspectRatio());
    administrator.SetScaling(TVideoScaling(output.GetScaling()));
}

void UDirectShowBridge::Apply(const CAudioType& type, CAudioWriterAdministrator& administrator)
{
    // The ordinary codec and the Windows Media profile are both copied for any container; no
    // choice between them is made here.
    administrator.SetSplitterType(ESplitterType(type.GetSplitterType()));
    Apply(type.GetAudioCodec(), administrator);
    Apply(type.GetWmCodec(), administrator);
}

void UDirectShowBridge::Apply(const CVideoType& type, CVideoWriterAdministrator& administrator)
{
    // Container and sound settings come from the audio overload. With neither argument cast, this
    // call would resolve to the function it stands in and never end.
    Apply(static_cast<const CAudioType&>(type), static_cast<CAudioWriterAdministrator&>(administrator));
    Apply(type.GetVideoCodec(), administrator);
    Apply(type.GetVideoOutput(), administrator);
}

void UDirectShowBridge::Apply(const CAudioInput& input, CAudioConverterAdministrator& administrator)
{
    // Describes the source file, through setters separate from those for the output, so the order
    // against the writer's settings does not matter.
    administrator.SetInputSplitterType(ESplitterType(input.GetSplitterType()));
    administrator.SetInputAudioType(EAudioType(input.GetAudioInfo().GetAudioType()));
    administrator.SetInputDuration(input.GetDuration());
}

void UDirectShowBridge::Apply(const CVideoInput& input, CVideoConverterAdministrator& administrator)
{
    const CVideoInfo& video = input.GetVideoInfo();
    administrator.SetInputSplitterType(ESplitterType(input.GetSplitterType()));
    administrator.SetInputVideoType(EVideoType(video.GetVideoType()));
    administrator.SetInputAudioType(EAudioType(input.GetAudioInfo().GetAudioType()));
    administrator.SetInputDuration(input.GetDuration());
    // The input aspect ratio the user may have changed, not the one probed from the file.
    administrator.SetInputAspectRatio(video.GetAspectRatio());
    administrator.SetInputWidth(video.GetWidth());
    administrator.SetInputHeight(video.GetHeight());
    administrator.SetInputFrameRate(video.GetFrameRate());
}

void UDirectShowBridge::Apply(const CAudioWriter& writer, CAudioWriterAdministrator& administrator)
{
    // Reads the writer's audio type, while the overload for a video administrator reads its video
    // type. The administrator type a caller casts to therefore decides whether the video codec and
    // output settings are carried over.
    Apply(writer.GetAudioType(), administrator);
    Apply(writer.GetOutputFile(), administrator);
}

void UDirectShowBridge::Apply(const CAudioWriter& writer, CVideoWriterAdministrator& administrator)
{
    Apply(writer.GetVideoType(), administrator);
    Apply(writer.GetOutputFile(), administrator);
}

void UDirectShowBridge::Apply(const CConvertVideo& job, CVideoConverterAdministrator& administrator)
{
    Apply(static_cast<const CAudioWriter&>(job), static_cast<CVideoWriterAdministrator&>(administrator));
    // Set separately because the CVideoOutput overload, which the writer call above reaches, does
    // not copy this flag. The video batch overload does the same.
    administrator.SetRegulateTimecode(job.GetVideoType().GetVideoOutput().GetRegulateTimecode());
    administrator.SetInputFile(job.GetInputFile().GetFilePath());
    Apply(job.GetVideoInput(), administrator);
}

void UDirectShowBridge::Apply(const CAudioBatch& batch, CAudioConverterAdministrator& administrator)
{
    Apply(static_cast<const CAudioWriter&>(batch), static_cast<CAudioWriterAdministrator&>(administrator));
}

void UDirectShowBridge::Apply(const CAudioReader& reader, CAudioConverterAdministrator& administrator)
{
    administrator.SetInputFile(reader.GetInputFile().GetFilePath());
    // The reader holds a video input, but an audio conversion takes just its container, audio type
    // and duration; the cast selects that part.
    Apply(static_cast<const CAudioInput&>(reader.GetVideoInput()), administrator);
}

void UDirectShowBridge::Apply(const CAudioBatch& batch, const CAudioReader& reader,
                              CAudioConverterAdministrator& administrator)
{
    // This also sets the batch's own output file as the path, so the item's path has to be set
    // after it. Moved ahead of this call, the item's path would be overwritten.
    Apply(batch, administrator);
    Apply(reader, administrator);
    // The batch's folder joined with the item's file name; the join puts a '/' between them when the
    // folder lacks its trailing one, so the item is never written beside the folder.
    administrator.SetFilePath(batch.GetItemOutputPath(reader));
}

void UDirectShowBridge::Apply(const CVideoBatch& batch, CVideoConverterAdministrator& administrator)
{
    Apply(static_cast<const CAudioWriter&>(batch), static_cast<CVideoWriterAdministrator&>(administrator));
    administrator.SetRegulateTimecode(batch.GetVideoType().GetVideoOutput().GetRegulateTimecode());
}

void UDirectShowBridge::Apply(const CAudioReader& reader, CVideoConverterAdministrator& administrator)
{
    administrator.SetInputFile(reader.GetInputFile().GetFilePath());
    // No cast here, unlike the audio converter overload: the whole video input is wanted, with its
    // size, frame rate and aspect ratio.
    Apply(reader.GetVideoInput(), administrator);
}

void UDirectShowBridge::Apply(const CVideoBatch& batch, const CAudioReader& reader,
                              CVideoConverterAdministrator& administrator)
{
    Apply(batch, administrator);
    Apply(reader, administrator);
    // Last for the same reason as in the audio batch: applying the batch has already set a path,
    // which this one replaces for the item.
    administrator.SetFilePath(batch.GetItemOutputPath(reader));
}

void UDirectShowBridge::Apply(const CScreenInput& input, CScreenCaptureAdministrator& administrator)
{
    // The rectangle and the window are both passed whatever the capture mode is, so a mode change
    // needs no other set of calls.
    administrator.SetCapture(EScreenCapture(input.GetCapture()));
    administrator.SetCaptureX(input.GetX());
    administrator.SetCaptureY(input.GetY());
    administrator.SetCaptureWidth(input.GetWidth());
    administrator.SetCaptureHeight(input.GetHeight());
    administrator.SetWindow(input.GetWindow());
    administrator.SetCaptureCursor(input.GetCaptureCursor());
    administrator.SetCaptureAudio(input.GetCaptureAudio());
}

void UDirectShowBridge::Apply(const CAudioSource& source, CScreenCaptureAdministrator& administrator)
{
    ApplySource(source, administrator);
}

void UDirectShowBridge::Apply(const CScreenRecorderSetting& setting,
                              CScreenCaptureAdministrator& administrator)
{
    Apply(setting.GetScreenInput(), administrator);
    Apply(setting.GetAudioSource(), administrator);
    // Has to run before the frame rate flag is set at the end, since it copies the setting's own
    // keep flag into the same field.
    Apply(static_cast<const CAudioWriter&>(setting), static_cast<CVideoWriterAdministrator&>(administrator));
    const LONG codec = setting.GetVideoType().GetVideoCodec().GetVideoType();
    // The block size follows from the chosen video encoder, so it is looked up from the codec at
    // each call and not stored in the setting.
    administrator.SetBlockSize(UFilterUtils::GetVideoEncoderBlockSize(EVideoType(codec)));
    // The capture rate is the writer's rate: the recorder always writes the frames at the rate taken.
    administrator.SetUseInputFrameRate(true);
}

void UDirectShowBridge::Apply(const CAudioSource& source, CAudioRecordingAdministrator& administrator)
{
    ApplySource(source, administrator);
}

void UDirectShowBridge::Apply(const CAudioCaptureSetting2& setting,
                              CAudioRecordingAdministrator& administrator)
{
    // Cast to the audio administrator, so the setting's audio type is used and no video settings
    // are copied.
    Apply(static_cast<const CAudioWriter&>(setting), static_cast<CAudioWriterAdministrator&>(administrator));
    Apply(setting.GetAudioSource(), administrator);
}

void UDirectShowBridge::ApplySlides(const CSlideShow& show, CSlideShowHandler& slides,
                                    CAudioFileHandler& soundTrack)
{
    // Null slides and slides without a picture path are passed over, so a slide's place in the
    // handler can differ from its index in the show.
    for (int i = 0; i < show.GetSlideCount(); ++i)
    {
        const CSlideInfo* slide = show.GetSlide(i);
        if (!slide || slide->GetImageFile().GetFilePath().IsEmpty())
            continue;
        slides.AddSlide(slide->GetImageFile().GetFilePath(), slide->GetAspectRatio(), slide->GetDuration());
    }
    const CVideoInput& input = show.GetVideoInput();
    // The show's input file is its sound track, and its container and audio type come from the
    // video input that describes that file.
    soundTrack.SetAudioFile(show.GetInputFile().GetFilePath());
    soundTrack.SetAudioFileSplitterType(ESplitterType(input.GetSplitterType()));
    soundTrack.SetAudioFileAudioType(EAudioType(input.GetAudioInfo().GetAudioType()));
}

void UDirectShowBridge::Apply(const CSlideShow& show, CSlideShowPlaybackAdministrator& administrator)
{
    const CVideoOutput& output = show.GetVideoType().GetVideoOutput();
    administrator.SetSlideWidth(output.GetWidth());
    administrator.SetSlideHeight(output.GetHeight());
    // The administrator is passed twice because it is both the slide handler and the sound track
    // handler.
    ApplySlides(show, administrator, administrator);
}

void UDirectShowBridge::Apply(const CSlideShow& show, CSlideShowVideoWriterAdministrator& administrator)
{
    const CVideoOutput& output = show.GetVideoType().GetVideoOutput();
    const bool avi = show.GetVideoType().GetSplitterType() == SplitterTypeAvi;
    // The slides take the output's size for AVI alone; any other container gets 640 x 480. An
    // output of 320 x 240 thus gives slides of 320 x 240 in AVI and of 640 x 480 elsewhere.
    administrator.SetSlideWidth(avi ? output.GetWidth() : 640);
    administrator.SetSlideHeight(avi ? output.GetHeight() : 480);
    ApplySlides(show, administrator, administrator);
    // The longer of pictures and sound counts: 10 slides of 5 with a sound track of 42 give 50,
    // and with one of 70 give 70. Both durations must be in the same unit.
    administrator.SetInputDuration(
        std::max(show.GetSlideDuration() * show.GetSlideCount(), show.GetVideoInput().GetDuration()));
    // Sets the output width and height through setters other than the slide size above, so the
    // fixed 640 x 480 is not overwritten here.
    Apply(static_cast<const CAudioWriter&>(show), static_cast<CVideoWriterAdministrator&>(administrator));
}

void UDirectShowBridge::Apply(const CAudioReader& reader, CFilePlaybackAdministrator& administrator,
                              bool soundOnly)
{
    const CVideoInput& input = reader.GetVideoInput();
    administrator.SetFilePath(reader.GetInputFile().GetFilePath());
    administrator.SetSplitterType(ESplitterType(input.GetSplitterType()));
    // For sound only, the file is described as having no video, while its path, container and
    // audio type are passed as usual.
    administrator.SetVideoType(soundOnly ? VideoTypeNone : EVideoType(input.GetVideoInfo().GetVideoType()));
    administrator.SetAudioType(EAudioType(input.GetAudioInfo().GetAudioType()));
}

void UDirectShowBridge::Apply(CFilePlaybackAdministrator& administrator, CAudioInfo& info)
{
    // With the administrator as the first argument the copy runs out of it: the info is the target
    // and its former values are replaced.
    info.SetAudioType(administrator.GetAudioType());
    info.SetSampleRate(administrator.GetSampleRate());
    info.SetChannelCount(administrator.GetChannelCount());
    info.SetBitsPerSample(administrator.GetBitsPerSample());
}

void UDirectShowBridge::Apply(CFilePlaybackAdministrator& administrator, CVideoInfo& info)
{
    info.SetVideoType(administrator.GetVideoType());
    info.SetWidth(administrator.GetWidth());
    info.SetHeight(administrator.GetHeight());
    info.SetFrameRate(administrator.GetFrameRate());
    // The converter overload reads this same field as the input aspect ratio, so filling the info
    // again replaces a ratio the user has changed.
    info.SetAspectRatio(administrator.GetAspectRatio());
}

void UDirectShowBridge::Apply(CFilePlaybackAdministrator& administrator, CAudioInput& input)
{
    input.SetSplitterType(administrator.GetSplitterType());
    input.SetDuration(administrator.GetDuration());
    Apply(administrator, input.GetAudioInfo());
}

void UDirectShowBridge::Apply(CFilePlaybackAdministrator& administrator, CVideoInput& input)
{
    // The cast leads to the audio overload for container, duration and sound; without it the
    // function would call itself.
    Apply(administrator, static_cast<CAudioInput&>(input));
    Apply(administrator, input.GetVideoInfo());
}

void UDirectShowBridge::Apply(CFilePlaybackAdministrator& administrator, CAudioReader& reader)
{
    // The path is taken back from the administrator too, so the reader ends up naming the file
    // that the copied values belong to.
    reader.GetInputFile().SetFilePath(administrator.GetFilePath());
    Apply(administrator, reader.GetVideoInput());
}
