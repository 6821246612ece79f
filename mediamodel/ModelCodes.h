#pragma once

// The media model's persistent type codes and the notify codes of its properties: four characters, the
// first in the high byte. Type codes are stored in saved data and never change; a class's notify codes
// are its type code plus a small index.

#include "win32/Types.h"

enum EModelPersistType : LONG
{
    PersistTypeMediaInfo = 0x6D646966,    // 'mdif'
    PersistTypeAudioInfo = 0x61696E66,    // 'ainf'
    PersistTypeImageInfo = 0x69696E66,    // 'iinf'
    PersistTypeVideoInfo = 0x76696E66,    // 'vinf'
    PersistTypeAudioInput = 0x61697074,   // 'aipt'
    PersistTypeVideoInput = 0x76697074,   // 'vipt'
    PersistTypeVideoOutput = 0x766F7574,  // 'vout'
    PersistTypeVideoCodec = 0x76636F64,   // 'vcod'
    PersistTypeAudioCodec = 0x61636F63,   // 'acoc'
    PersistTypeWmCodec = 0x776D6364,      // 'wmcd'
    PersistTypeAudioType = 0x61747970,    // 'atyp'
    PersistTypeVideoType = 0x76747970,    // 'vtyp'
    PersistTypePersistFile = 0x70737366,  // 'pssf'
    PersistTypeAudioWriter = 0x61757772,  // 'auwr'
    PersistTypeConvertVideo = 0x63767476, // 'cvtv'
    PersistTypeAudioReader = 0x61757264,  // 'aurd'
    PersistTypeImageReader = 0x696D7264,  // 'imrd'

    PersistTypeMediaBatch = 0x6D656263, // 'mebc'
    PersistTypeAudioBatch = 0x61756263, // 'aubc'
    PersistTypeVideoBatch = 0x76696263, // 'vibc'

    PersistTypeAudioSource = 0x61737263,           // 'asrc'
    PersistTypeHotKey = 0x686F746B,                // 'hotk'
    PersistTypeScreenInput = 0x73636370,           // 'sccp'
    PersistTypeSlideInfo = 0x736C6964,             // 'slid'
    PersistTypeSlideShow = 0x736C7368,             // 'slsh'
    PersistTypeAudioCaptureSetting2 = 0x61756370,  // 'aucp'
    PersistTypeScreenRecorderSetting = 0x73726370, // 'srcp'

    PersistTypeAudioWriterSetting = 0x61777374,         // 'awst'
    PersistTypeAudioCaptureSetting = 0x61636170,        // 'acap'
    PersistTypeAudioConverterSetting = 0x61646376,      // 'adcv'
    PersistTypeVideoWriterSetting = 0x76777273,         // 'vwrs'
    PersistTypeVideoCaptureSetting = 0x76636170,        // 'vcap'
    PersistTypeVideoConverterSetting = 0x76636E76,      // 'vcnv'
    PersistTypeBatchVideoConverterSetting = 0x62766373, // 'bvcs'

    PersistTypeMediaFile = 0x6D64666C,           // 'mdfl'
    PersistTypeConversionMediaFile = 0x63766D66, // 'cvmf'
    PersistTypeConversionVideoFile = 0x63767666, // 'cvvf'
};

enum EModelNotifyCode : LONG
{
    NotifyMediaInfoSplitterType = 0x6D646967, // 'mdig'

    NotifyAudioInfoAudioType = 0x61696E67,     // 'aing'
    NotifyAudioInfoSampleRate = 0x61696E6C,    // 'ainl'
    NotifyAudioInfoChannelCount = 0x61696E6D,  // 'ainm'
    NotifyAudioInfoBitsPerSample = 0x61696E6E, // 'ainn'

    NotifyImageInfoWidth = 0x69696E67,       // 'iing'
    NotifyImageInfoHeight = 0x69696E68,      // 'iinh'
    NotifyImageInfoAspectRatio = 0x69696E6B, // 'iink'

    NotifyVideoInfoVideoType = 0x76696E66,           // 'vinf', the class's own type code
    NotifyVideoInfoFrameRate = 0x76696E69,           // 'vini'
    NotifyVideoInfoOriginalAspectRatio = 0x76696E6A, // 'vinj'

    NotifyAudioInputDuration = 0x61697076, // 'aipv'
    NotifyVideoInputDuration = 0x76697076, // 'vipv'

    NotifyVideoOutputKeepSize = 0x766F7578,         // 'voux'
    NotifyVideoOutputKeepFrameRate = 0x766F7579,    // 'vouy'
    NotifyVideoOutputRegulateTimecode = 0x766F757A, // 'vouz'
    NotifyVideoOutputScaling = 0x766F757B,          // 'vou{'

    NotifyVideoCodecVideoType = 0x76636F65, // 'vcoe'
    NotifyVideoCodecQuality = 0x76636F66,   // 'vcof'
    NotifyVideoCodecAsIs = 0x76636F67,      // 'vcog'

    NotifyAudioCodecAudioType = 0x61636F64, // 'acod'
    NotifyAudioCodecBitrate = 0x61636F65,   // 'acoe'
    NotifyAudioCodecAsIs = 0x61636F66,      // 'acof'
    NotifyAudioCodecKeepInfo = 0x61636F67,  // 'acog'

    NotifyWmCodecVersion = 0x776D6364, // 'wmcd', the class's own type code
    NotifyWmCodecProfile = 0x776D6365, // 'wmce'

    NotifyPersistFileFilePath = 0x70737367, // 'pssg'

    NotifyAudioSourceDevice = 0x61737264,    // 'asrd'
    NotifyAudioSourceConnector = 0x61737265, // 'asre'

    NotifyHotKeyCtl = 0x686F746C,     // 'hotl'
    NotifyHotKeyAlt = 0x686F746D,     // 'hotm'
    NotifyHotKeyShift = 0x686F746E,   // 'hotn'
    NotifyHotKeyKeyCode = 0x686F746F, // 'hoto'

    NotifyScreenInputCapture = 0x73636371,       // 'sccq'
    NotifyScreenInputX = 0x73636372,             // 'sccr'
    NotifyScreenInputY = 0x73636373,             // 'sccs'
    NotifyScreenInputWidth = 0x73636374,         // 'scct'
    NotifyScreenInputHeight = 0x73636375,        // 'sccu'
    NotifyScreenInputCaptureCursor = 0x73636376, // 'sccv'
    NotifyScreenInputCaptureAudio = 0x73636377,  // 'sccw'
    NotifyScreenInputWindow = 0x73636378,        // 'sccx'

    NotifySlideInfoDuration = 0x736C6965, // 'slie'

    NotifySlideShowAutoDuration = 0x736C7368,  // 'slsh', the class's own type code
    NotifySlideShowSlideDuration = 0x736C7369, // 'slsi'

    NotifyScreenRecorderSettingMinimizeWhenCapture = 0x73726372, // 'srcr'

    NotifyAudioWriterSettingSplitterType = 0x61777374,  // 'awst', the class's own type code
    NotifyAudioWriterSettingAudioType = 0x61777375,     // 'awsu'
    NotifyAudioWriterSettingFilePath = 0x61777377,      // 'awsw'
    NotifyAudioWriterSettingSampleRate = 0x61777378,    // 'awsx'
    NotifyAudioWriterSettingChannelCount = 0x6177737A,  // 'awsz'
    NotifyAudioWriterSettingBitsPerSample = 0x61777379, // 'awsy'
    NotifyAudioWriterSettingAudioBitrate = 0x6177737B,  // 'aws{'

    NotifyAudioCaptureSettingAudioSource = 0x61636171,    // 'acaq'
    NotifyAudioCaptureSettingAudioConnector = 0x61636172, // 'acar'
    NotifyAudioCaptureSettingMuteInput = 0x61636173,      // 'acas'

    NotifyVideoWriterSettingUseOriginal = 0x76777275, // 'vwru'
    NotifyVideoWriterSettingVideoType = 0x76777274,   // 'vwrt'
    NotifyVideoWriterSettingWidth = 0x76777276,       // 'vwrv'
    NotifyVideoWriterSettingHeight = 0x76777277,      // 'vwrw'
    NotifyVideoWriterSettingFrameRate = 0x76777278,   // 'vwrx'
    NotifyVideoWriterSettingProfile = 0x76777279,     // 'vwry'

    NotifyVideoCaptureSettingVideoSource = 0x76636171,    // 'vcaq'
    NotifyVideoCaptureSettingAudioSource = 0x76636172,    // 'vcar'
    NotifyVideoCaptureSettingAudioConnector = 0x76636173, // 'vcas'

    NotifyMediaFileFilePath = 0x6D64666D,      // 'mdfm'
    NotifyMediaFileSplitterType = 0x6D64666E,  // 'mdfn'
    NotifyMediaFileVideoType = 0x6D64666F,     // 'mdfo'
    NotifyMediaFileAudioType = 0x6D646670,     // 'mdfp'
    NotifyMediaFileDuration = 0x6D646671,      // 'mdfq'
    NotifyMediaFileSampleRate = 0x6D646672,    // 'mdfr'
    NotifyMediaFileBitsPerSample = 0x6D646674, // 'mdft'
    NotifyMediaFileChannelCount = 0x6D646673,  // 'mdfs'

    NotifyConversionMediaFileExtension = 0x63766D67,  // 'cvmg'
    NotifyConversionMediaFileTargetFile = 0x63766D68, // 'cvmh'

    NotifyConversionVideoFileWidth = 0x63767667,               // 'cvvg'
    NotifyConversionVideoFileHeight = 0x63767668,              // 'cvvh'
    NotifyConversionVideoFileFrameRate = 0x63767669,           // 'cvvi'
    NotifyConversionVideoFileOriginalAspectRatio = 0x6376766A, // 'cvvj'
    NotifyConversionVideoFileInputAspectRatio = 0x6376766B,    // 'cvvk'
    NotifyConversionVideoFileOutputAspectRatio = 0x6376766C,   // 'cvvl'
};
