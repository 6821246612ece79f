#include "graphkit/WmProfile.h"

#include "graphkit/ComUtils.h"

#include "corekit/StringBuffer.h"

#include <vector>

using graphkit::SafeRelease;

CWmProfile::CWmProfile(IWMProfileManager* manager, IWMProfile* profile, unsigned short version)
    : mManager(manager), mProfile(profile), mVersion(version)
{
    if (mManager)
        mManager->AddRef();
    GetProfileInfo();
}

CWmProfile::~CWmProfile()
{
    SafeRelease(mProfile);
    SafeRelease(mManager);
}

void CWmProfile::GetProfileInfo()
{
    mHasVideo = false;
    mHasAudio = false;
    mBitrate = 0;
    if (!mProfile)
        return;
    DWORD count = 0;
    if (SUCCEEDED(mProfile->GetStreamCount(&count)))
    {
        for (DWORD i = 0; i < count; ++i)
        {
            IWMStreamConfig* stream = nullptr;
            if (FAILED(mProfile->GetStream(i, &stream)) || !stream)
                continue;
            GUID kind = GUID_NULL;
            if (SUCCEEDED(stream->GetStreamType(&kind)))
            {
                mHasVideo = mHasVideo || kind == WMMEDIATYPE_Video;
                mHasAudio = mHasAudio || kind == WMMEDIATYPE_Audio;
            }
            DWORD bitrate = 0;
            if (SUCCEEDED(stream->GetBitrate(&bitrate)))
                mBitrate += bitrate;
            stream->Release();
        }
    }
    DWORD length = 0;
    if (FAILED(mProfile->GetName(nullptr, &length)) || length == 0)
        return;
    std::vector<WCHAR> name(length);
    if (SUCCEEDED(mProfile->GetName(name.data(), &length)))
        mName = UStringBuffer::ToMultiByte(name.data());
}

CWmProfile* CWmProfile::Clone()
{
    if (!mManager || !mProfile)
        return nullptr;
    DWORD length = 0;
    if (FAILED(mManager->SaveProfile(mProfile, nullptr, &length)) || length == 0)
        return nullptr;
    std::vector<WCHAR> text(length);
    IWMProfile* copy = nullptr;
    if (FAILED(mManager->SaveProfile(mProfile, text.data(), &length)) ||
        FAILED(mManager->LoadProfileByData(text.data(), &copy)) || !copy)
        return nullptr;
    return new CWmProfile(mManager, copy, mVersion);
}

void CWmProfile::MakeVideoOnly()
{
    KeepOnly(WMMEDIATYPE_Video);
}

void CWmProfile::MakeAudioOnly()
{
    KeepOnly(WMMEDIATYPE_Audio);
}

void CWmProfile::KeepOnly(REFGUID wanted)
{
    DWORD count = 0;
    if (!mProfile || FAILED(mProfile->GetStreamCount(&count)))
        return;
    // A stream whose kind cannot be read stays.
    std::vector<DWORD> others;
    for (DWORD i = 0; i < count; ++i)
    {
        IWMStreamConfig* stream = nullptr;
        if (FAILED(mProfile->GetStream(i, &stream)) || !stream)
            continue;
        GUID kind = GUID_NULL;
        if (SUCCEEDED(stream->GetStreamType(&kind)) && kind != wanted)
            others.push_back(i);
        stream->Release();
    }
    // From the last: the indexes before stay valid.
    for (auto index = others.rbegin(); index != others.rend(); ++index)
    {
        IWMStreamConfig* stream = nullptr;
        if (FAILED(mProfile->GetStream(*index, &stream)) || !stream)
            continue;
        mProfile->RemoveStream(stream);
        stream->Release();
    }
}

CWmProfile* CWmProfile::CloneVideoOnly()
{
    CWmProfile* clone = Clone();
    if (clone)
        clone->MakeVideoOnly();
    return clone;
}

CWmProfile* CWmProfile::CloneAudioOnly()
{
    CWmProfile* clone = Clone();
    if (clone)
        clone->MakeAudioOnly();
    return clone;
}
