#pragma once

#include "corekit/Broadcaster.h"
#include "corekit/Export.h"
#include "win32/Types.h"

class CPersistStorage;

// Type codes of persistent classes: four characters, the first in the high byte.
enum EPersistType : LONG
{
    PersistTypeNone = 0,
    PersistTypeList = 0x6C697374, // 'list'
};

// Notification codes (MessageNotify); a class's codes are its type code plus a small index.
enum ENotifyCode : LONG
{
    NotifyObjectLoaded = 1,
    NotifyListItemAdded = 0x6C697375,   // 'lisu': value1 the object, value2 the index asked for or -1
    NotifyListItemRemoved = 0x6C697376, // 'lisv': value1 the object, value2 0
};

// The answer of Accept to an object dropped on another; 0 refuses the drop.
enum dropType
{
    dropNone = 0,
    dropCopy = 1,
    dropMove = 2,
};

// A persistent object: saved as serial, object id and version (1000), then its fields from the root
// class down, without keys or lengths. Loading notifies NotifyObjectLoaded.
class COREKIT_API CPersistObject : public CBroadcaster
{
public:
    enum
    {
        kVersion = 1000
    };

    CPersistObject();
    // A copy is a new object: fresh id, no listeners.
    CPersistObject(const CPersistObject& other);
    virtual ~CPersistObject();

    // Copies none of serial, id and version, and no listeners.
    int operator=(const CPersistObject& other);

    virtual LONG GetObjectType() const;
    virtual bool IsInstanceOf(LONG type) const;
    virtual bool IsList() const;
    virtual dropType Accept(CPersistObject* dropped);
    // Empties the content before a load.
    virtual void Clean();
    virtual CPersistObject* Clone() const;
    virtual void Save(CPersistStorage& storage) const;
    // True when the storage could be read to the end of this object (see CPersistStorage::AbandonLoad).
    virtual bool Load(CPersistStorage& storage);
    virtual void SaveSelf(CPersistStorage& storage) const;
    virtual void LoadSelf(CPersistStorage& storage);

    // The type code, then the object.
    void SaveComplete(CPersistStorage& storage) const;
    // Reads a type code and an object of that type; null when the type is not registered, and then the
    // load is abandoned (nothing after it can be read in step).
    static CPersistObject* LoadComplete(CPersistStorage& storage);

    static void SetSerial(ULONG serial) { sSerial = serial; }
    static ULONG GetSerial() { return sSerial; }

    ULONG GetObjectSerial() const { return mSerial; }
    ULONG GetObjectId() const { return mObjectId; }
    // While loading, the stored version; else 1000.
    ULONG GetVersion() const { return mVersion; }

    static ULONG sSerial;
    static ULONG sObjectId;

private:
    static ULONG NextObjectId();

    ULONG mSerial;
    ULONG mObjectId;
    ULONG mVersion = kVersion;
};
