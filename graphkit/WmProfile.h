#pragma once

// A Windows Media profile as the media system lists it: the runtime's profile with the facts the panels
// read (name, the system-profile version it was listed under, total bit rate, whether it has video and
// audio), read once when it is made. UI thread only.

#include "graphkit/Export.h"

#include "ui/afx/String.h"
#include "wmf/WmSdk.h"

class GRAPHKIT_API CWmProfile
{
public:
    // Keeps a reference of its own to the manager and takes over the profile's reference.
    CWmProfile(IWMProfileManager* manager, IWMProfile* profile, unsigned short version);
    virtual ~CWmProfile();
    // The interface references are owned.
    CWmProfile(const CWmProfile&) = delete;
    CWmProfile& operator=(const CWmProfile&) = delete;

    // Reads the facts afresh.
    void GetProfileInfo();

    unsigned short GetVersion() const { return mVersion; }
    CString& GetName() { return mName; }
    bool HasVideo() const { return mHasVideo; }
    bool HasAudio() const { return mHasAudio; }
    ULONG GetBitrate() const { return mBitrate; }
    // Borrowed: no reference added.
    IWMProfile* GetProfile() const { return mProfile; }

    // A new, independent profile of the same content and version (through the profile's text form); the
    // caller owns it. Null when a step fails.
    CWmProfile* Clone();
    // Removes every stream that is not video (or not audio) from this profile; the facts read earlier stay.
    void MakeVideoOnly();
    void MakeAudioOnly();
    CWmProfile* CloneVideoOnly();
    CWmProfile* CloneAudioOnly();

private:
    // Removes every stream whose kind can be read and is another.
    void KeepOnly(REFGUID kind);

    IWMProfileManager* mManager;
    IWMProfile* mProfile;
    unsigned short mVersion;
    CString mName;
    bool mHasVideo = false;
    bool mHasAudio = false;
    ULONG mBitrate = 0;
};
