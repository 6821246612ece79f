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
};
