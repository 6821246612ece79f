/*
 * Keeps paired input and output controls in step with a converter setting and its input file.
 * Model notifications arrive in Respond and run a Reflect method, which writes the model's value
 * into a control. User changes run an Enter method, which offers the control's value to the model
 * and calls Reflect to restore the model's value if the setter returns false. Commits in the size
 * fields reach their Enter methods through ListenToMessage. The methods that take controls do not
 * draw them, so controls handed over after SetSetting need a Refresh.
 */
#include "mediapanels/VideoConverterController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/AudioWriterSetting.h"
#include "mediamodel/MediaFile.h"
#include "mediamodel/ModelCodes.h"
#include "uikit/EntryField.h"
#include "win32/NumberText.h"

#include <cstring>

namespace
{
// The container's entry, found in the list without regard to case. MPEG-1 and MPEG-2 inputs show the one
// "Mpeg" entry that stores them.
const char* InputEntryOf(LONG splitterType)
{
    switch (splitterType)
    {
        case 1:
            return "AVI";
        case 2:
        case 3:
            return CVideoConverterController::kMpegVideo;
        case 4:
            return "WMV";
        case 6:
            return "QuickTime";
        // Null makes SelectEntry clear the combo, so a type without an entry, such as 5, shows no
        // choice rather than a wrong one.
        default:
            return nullptr;
    }
}

// The output list has no "Mpeg" entry, so types 2 and 3 give null and clear the selection, while
// type 4 passes through and gives "WMV".
const char* OutputEntryOf(LONG splitterType)
{
    return splitterType == 2 || splitterType == 3 ? nullptr : InputEntryOf(splitterType);
}

// FindStringExact searches the whole list when given -1 and returns CB_ERR, also -1, if nothing
// matches. A missing entry and a null one therefore both end in SetCurSel(-1), which clears the
// selection.
void SelectEntry(CComboBox* combo, const char* entry)
{
    if (combo)
        combo->SetCurSel(entry ? combo->FindStringExact(-1, entry) : -1);
}

void WriteText(CWnd* control, const char* text)
{
    if (control)
        control->SetWindowText(text);
}
} // namespace

// A commit from one of the four size fields is handled here and consumed. The combos are not in
// the table, so a commit from anything else goes on to the base class.
bool CVideoConverterController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageEntryCommitted && a)
    {
        struct SEntry
        {
            CEntryField* field;
            void (CVideoConverterController::*enter)();
        };
        const SEntry entries[] = {{mInputWidthField, &CVideoConverterController::EnterInputWidth},
                                  {mInputHeightField, &CVideoConverterController::EnterInputHeight},
                                  {mOutputWidthField, &CVideoConverterController::EnterOutputWidth},
                                  {mOutputHeightField, &CVideoConverterController::EnterOutputHeight}};
        // The message carries an untyped pointer, so the field is converted to CEdit* before the
        // comparison. A base class part can have another address than the whole object, and the
        // match holds only if the sender passed the CEdit address.
        for (const SEntry& entry : entries)
            if (entry.field && a == static_cast<const CEdit*>(entry.field))
            {
                (this->*entry.enter)();
                return true;
            }
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

// The conversion file's codes refresh the input side and the writer setting's codes the output
// side. The exception is the output aspect ratio, which is announced with a file code because the
// file stores it. Container types have no case here and fall to the base class.
bool CVideoConverterController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyConversionVideoFileWidth:
            ReflectInputWidth();
            return true;
        case NotifyConversionVideoFileHeight:
            ReflectInputHeight();
            return true;
        case NotifyConversionVideoFileFrameRate:
            ReflectInputFrameRate();
            return true;
        case NotifyConversionVideoFileInputAspectRatio:
            ReflectInputAspectRatio();
            return true;
        case NotifyConversionVideoFileOutputAspectRatio:
            ReflectOutputAspectRatio();
            return true;
        case NotifyVideoWriterSettingWidth:
            ReflectOutputWidth();
            return true;
        case NotifyVideoWriterSettingHeight:
            ReflectOutputHeight();
            return true;
        case NotifyVideoWriterSettingFrameRate:
            ReflectOutputFrameRate();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CVideoConverterController::Refresh()
{
    // The lists are filled before the values are reflected, because ResetContent also drops the
    // current selection. In the opposite order the container combos would end up with nothing
    // selected.
    PopulateSplitterTypeCombos();
    PopulateFrameRateCombos();
    PopulateAspectRatioCombos();
    ReflectInputSplitterType();
    ReflectOutputSplitterType();
    ReflectInputWidth();
    ReflectInputHeight();
    ReflectInputFrameRate();
    ReflectInputAspectRatio();
    ReflectOutputWidth();
    ReflectOutputHeight();
    ReflectOutputFrameRate();
    ReflectOutputAspectRatio();
}

char* CVideoConverterController::GetText(bool&)
{
    return UStringBuffer::Text("");
}

void CVideoConverterController::SetSetting(CVideoConverterSetting* setting)
{
    // When Bind returns false, the file binding and the controls stay as they are.
    if (!UControllerUtils::Bind(this, mSetting, setting))
        return;
    // The input file belongs to the setting, so its binding has to change together with the
    // setting's. Otherwise notifications would still be expected from the previous setting's file.
    UControllerUtils::Bind(this, mVideoFile, setting ? &setting->GetInputFile() : nullptr);
    // Without a setting this still fills the lists, but the Reflect methods do nothing, so the
    // size fields keep their last text.
    Refresh();
}

CConversionVideoFile* CVideoConverterController::GetVideoFile() const
{
    return mVideoFile;
}

// The combos are only stored. Their lists and selections appear when Refresh, or the Populate and
// Reflect methods, run afterwards.
void CVideoConverterController::SetSplitterTypeControls(CComboBox* inputCombo, CComboBox* outputCombo)
{
    mInputSplitterCombo = inputCombo;
    mOutputSplitterCombo = outputCombo;
}

void CVideoConverterController::SetSizeControls(CEntryField* inputWidth, CEntryField* inputHeight,
                                                CEntryField* outputWidth, CEntryField* outputHeight)
{
    // Rebind gets the old field from the member along with the new one, so these calls must come
    // before the assignments below, which overwrite the old pointers. The fields are rebound
    // because their commits arrive as messages in ListenToMessage; the combos of the other setters
    // are just stored.
    UControllerUtils::Rebind(this, mInputWidthField, inputWidth);
    UControllerUtils::Rebind(this, mInputHeightField, inputHeight);
    UControllerUtils::Rebind(this, mOutputWidthField, outputWidth);
    UControllerUtils::Rebind(this, mOutputHeightField, outputHeight);
    mInputWidthField = inputWidth;
    mInputHeightField = inputHeight;
    mOutputWidthField = outputWidth;
    mOutputHeightField = outputHeight;
}

void CVideoConverterController::SetFrameRateControls(CComboBox* inputCombo, CComboBox* outputCombo)
{
    mInputFrameRateCombo = inputCombo;
    mOutputFrameRateCombo = outputCombo;
}

void CVideoConverterController::SetAspectRatioControls(CComboBox* inputCombo, CComboBox* outputCombo)
{
    mInputAspectRatioCombo = inputCombo;
    mOutputAspectRatioCombo = outputCombo;
}

char* CVideoConverterController::GetFrameRateText(double frameRate)
{
    return UControllerUtils::GetFrameRateText(frameRate);
}

char* CVideoConverterController::GetAspectRatioText(double aspectRatio)
{
    return UControllerUtils::GetAspectRatioText(aspectRatio);
}

// This comparison is case-sensitive, unlike the list search in SelectEntry: "Wmv" gives 4 but
// "WMV" gives 0. The mapping does not fully reverse InputEntryOf either, since a file of type 3
// shows as "Mpeg", and entering that choice offers type 2.
LONG CVideoConverterController::GetSplitterType(const char* text)
{
    if (!text)
        return 0;
    if (strcmp(text, kAviVideo) == 0)
        return 1;
    if (strcmp(text, kMpegVideo) == 0)
        return 2;
    if (strcmp(text, kWmvVideo) == 0)
        return 4;
    if (strcmp(text, kQuickTimeVideo) == 0)
        return 6;
    return 0;
}

void CVideoConverterController::PopulateSplitterTypeCombos()
{
    if (mInputSplitterCombo)
    {
        // Emptying the list first keeps a repeated Refresh from adding each entry twice. The
        // entries must be the constants that GetSplitterType compares, because the Enter methods
        // read the chosen text back.
        mInputSplitterCombo->ResetContent();
        for (const char* text : {kAviVideo, kMpegVideo, kWmvVideo, kQuickTimeVideo})
            mInputSplitterCombo->AddString(text);
    }
    if (mOutputSplitterCombo)
    {
        // "Mpeg" is left out here, in step with OutputEntryOf, which returns null for both MPEG
        // types.
        mOutputSplitterCombo->ResetContent();
        for (const char* text : {kAviVideo, kWmvVideo, kQuickTimeVideo})
            mOutputSplitterCombo->AddString(text);
    }
}

void CVideoConverterController::PopulateFrameRateCombos()
{
    UControllerUtils::PopulateFrameRateCombo(mInputFrameRateCombo);
    UControllerUtils::PopulateFrameRateCombo(mOutputFrameRateCombo);
}

void CVideoConverterController::PopulateAspectRatioCombos()
{
    UControllerUtils::PopulateAspectRatioCombo(mInputAspectRatioCombo);
    UControllerUtils::PopulateAspectRatioCombo(mOutputAspectRatioCombo);
}

void CVideoConverterController::ReflectInputSplitterType()
{
    if (mVideoFile)
        SelectEntry(mInputSplitterCombo, InputEntryOf(mVideoFile->GetSplitterType()));
}

void CVideoConverterController::ReflectOutputSplitterType()
{
    if (mSetting)
        SelectEntry(mOutputSplitterCombo, OutputEntryOf(mSetting->GetSplitterType()));
}

void CVideoConverterController::ReflectInputWidth()
{
    if (mVideoFile)
        UControllerUtils::SetNumber(mInputWidthField, mVideoFile->GetWidth());
}

void CVideoConverterController::ReflectInputHeight()
{
    if (mVideoFile)
        UControllerUtils::SetNumber(mInputHeightField, mVideoFile->GetHeight());
}

// The rate is written as the combo's text rather than selected, so it need not be one of the
// list's entries.
void CVideoConverterController::ReflectInputFrameRate()
{
    if (mVideoFile)
        WriteText(mInputFrameRateCombo, GetFrameRateText(mVideoFile->GetFrameRate()));
}

void CVideoConverterController::ReflectInputAspectRatio()
{
    if (mVideoFile)
        WriteText(mInputAspectRatioCombo, GetAspectRatioText(mVideoFile->GetInputAspectRatio()));
}

void CVideoConverterController::ReflectOutputWidth()
{
    if (mSetting)
        UControllerUtils::SetNumber(mOutputWidthField, mSetting->GetWidth());
}

void CVideoConverterController::ReflectOutputHeight()
{
    if (mSetting)
        UControllerUtils::SetNumber(mOutputHeightField, mSetting->GetHeight());
}

void CVideoConverterController::ReflectOutputFrameRate()
{
    if (mSetting)
        WriteText(mOutputFrameRateCombo, GetFrameRateText(mSetting->GetFrameRate()));
}

void CVideoConverterController::ReflectOutputAspectRatio()
{
    if (mVideoFile)
        WriteText(mOutputAspectRatioCombo, GetAspectRatioText(mVideoFile->GetOutputAspectRatio()));
}

// With no usable selection the type is 0 and the file's setter is not called at all. That case and
// a refusal by the file both put the combo back to the file's current type.
void CVideoConverterController::EnterInputSplitterType()
{
    if (!mVideoFile || !mInputSplitterCombo)
        return;
    LONG type = GetSplitterType(UControllerUtils::GetSelectedText(mInputSplitterCombo));
    if (type == 0 || !mVideoFile->SetSplitterType(type))
        ReflectInputSplitterType();
}

// Falling back can leave the combo empty: if the setting holds type 2 or 3, OutputEntryOf has no
// entry to select.
void CVideoConverterController::EnterOutputSplitterType()
{
    if (!mSetting || !mOutputSplitterCombo)
        return;
    LONG type = GetSplitterType(UControllerUtils::GetSelectedText(mOutputSplitterCombo));
    if (type == 0 || !mSetting->SetSplitterType(type))
        ReflectOutputSplitterType();
}

// Only a refused width is redrawn here. A redraw after an accepted one comes through Respond, when
// the file announces the change.
void CVideoConverterController::EnterInputWidth()
{
    if (mVideoFile && mInputWidthField && !mVideoFile->SetWidth(UControllerUtils::GetSize(mInputWidthField)))
        ReflectInputWidth();
}

void CVideoConverterController::EnterInputHeight()
{
    if (mVideoFile && mInputHeightField &&
        !mVideoFile->SetHeight(UControllerUtils::GetSize(mInputHeightField)))
        ReflectInputHeight();
}

// Reads the combo's text, not its selected entry, so a typed rate is taken as well as a listed
// one.
void CVideoConverterController::EnterInputFrameRate()
{
    if (mVideoFile && mInputFrameRateCombo &&
        !mVideoFile->SetFrameRate(UNumberText::Atof(UControllerUtils::GetText(mInputFrameRateCombo))))
        ReflectInputFrameRate();
}

// The text goes through GetAspectRatio to become the number that the file stores;
// ReflectInputAspectRatio makes the opposite conversion.
void CVideoConverterController::EnterInputAspectRatio()
{
    if (mVideoFile && mInputAspectRatioCombo &&
        !mVideoFile->SetInputAspectRatio(
            UControllerUtils::GetAspectRatio(UControllerUtils::GetText(mInputAspectRatioCombo))))
        ReflectInputAspectRatio();
}

void CVideoConverterController::EnterOutputWidth()
{
    if (mSetting && mOutputWidthField && !mSetting->SetWidth(UControllerUtils::GetSize(mOutputWidthField)))
        ReflectOutputWidth();
}

void CVideoConverterController::EnterOutputHeight()
{
    if (mSetting && mOutputHeightField && !mSetting->SetHeight(UControllerUtils::GetSize(mOutputHeightField)))
        ReflectOutputHeight();
}

// Follows the input rate's path, but the value goes to the setting, so it works on mSetting rather
// than mVideoFile.
void CVideoConverterController::EnterOutputFrameRate()
{
    if (mSetting && mOutputFrameRateCombo &&
        !mSetting->SetFrameRate(UNumberText::Atof(UControllerUtils::GetText(mOutputFrameRateCombo))))
        ReflectOutputFrameRate();
}

// Guards on mVideoFile although this is an output control, because the file and not the setting
// takes this value.
void CVideoConverterController::EnterOutputAspectRatio()
{
    if (mVideoFile && mOutputAspectRatioCombo &&
        !mVideoFile->SetOutputAspectRatio(
            UControllerUtils::GetAspectRatio(UControllerUtils::GetText(mOutputAspectRatioCombo))))
        ReflectOutputAspectRatio();
}
