#include "corekit/Listener.h"
#include "corekit/MetaClass.h"
#include "corekit/MetaClassController.h"
#include "corekit/PersistList.h"
#include "corekit/PersistStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr LONG kItemType = 0x74737469;  // 'tsti'
constexpr LONG kOtherType = 0x7473746F; // 'tsto'

int sLiveItems = 0;

// A small persistent class: a number and a text.
class CTestItem : public CPersistObject
{
public:
    CTestItem() { ++sLiveItems; }
    CTestItem(const CTestItem& other) : CPersistObject(other), mValue(other.mValue), mName(other.mName)
    {
        ++sLiveItems;
    }
    ~CTestItem() override { --sLiveItems; }
    int operator=(const CTestItem& other)
    {
        CPersistObject::operator=(other);
        mValue = other.mValue;
        mName = other.mName;
        return 0;
    }

    static CPersistObject* Create() { return new CTestItem; }

    LONG GetObjectType() const override { return kItemType; }
    bool IsInstanceOf(LONG type) const override
    {
        return type == kItemType || CPersistObject::IsInstanceOf(type);
    }
    CPersistObject* Clone() const override
    {
        auto* copy = new CTestItem;
        *copy = *this;
        return copy;
    }
    void SaveSelf(CPersistStorage& s) const override
    {
        CPersistObject::SaveSelf(s);
        s.Save(mValue);
        s.Save(mName.c_str());
    }
    void LoadSelf(CPersistStorage& s) override
    {
        CPersistObject::LoadSelf(s);
        mLoadedVersion = GetVersion();
        s.Load(mValue);
        char text[64];
        s.Load(text);
        mName = text;
    }

    LONG mValue = 0;
    std::string mName;
    ULONG mLoadedVersion = 0;
};

// Another class, registered only while a test needs it.
class COtherItem : public CTestItem
{
public:
    static CPersistObject* Create() { return new COtherItem; }
    LONG GetObjectType() const override { return kOtherType; }
};

// Registers a class for the scope, the way a library does at its load.
struct StRegistration
{
    StRegistration(LONG type, CMetaClass::NewObjectFunc factory) : meta(new CMetaClass)
    {
        meta->SetType(type);
        meta->SetNewObjectFunc(factory);
    }
    std::unique_ptr<CMetaClass> meta;
};

CTestItem* Item(LONG value, const char* name)
{
    auto* item = new CTestItem;
    item->mValue = value;
    item->mName = name;
    return item;
}

struct SNote
{
    LONG code;
    LONG_PTR value1;
    LONG_PTR value2;
};

class CNoteLog : public CListener
{
public:
    bool Respond(LONG code, CBroadcaster*, LONG_PTR value1, LONG_PTR value2) override
    {
        notes.push_back({code, value1, value2});
        return true;
    }
    std::vector<SNote> notes;
};

using Bytes = std::vector<unsigned char>;

Bytes Raw(CPersistStorage& s)
{
    ULONG size = 0;
    unsigned char* data = s.GetData(size);
    Bytes out(data, data + size);
    for (unsigned char& b : out)
        b = CPersistStorage::sLoadLookup[b];
    return out;
}

void Long(Bytes& out, ULONG v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void Header(Bytes& out, const CPersistObject& o)
{
    Long(out, o.GetObjectSerial());
    Long(out, o.GetObjectId());
    Long(out, 1000);
}

void ItemImage(Bytes& out, const CTestItem& item)
{
    Header(out, item);
    Long(out, static_cast<ULONG>(item.mValue));
    Long(out, static_cast<ULONG>(item.mName.size() + 1));
    out.insert(out.end(), item.mName.begin(), item.mName.end());
    out.push_back(0);
}

// Moves the stored bytes of one storage into a fresh one for reading.
std::unique_ptr<CPersistStorage> Reread(CPersistStorage& written)
{
    ULONG size = 0;
    unsigned char* data = written.GetData(size);
    auto in = std::make_unique<CPersistStorage>();
    in->SetData(data, size);
    return in;
}
} // namespace

TEST(PersistObject, CorekitRegistersTheListClassAtLoad)
{
    ASSERT_NE(CPersistList::sMetaClass, nullptr);
    EXPECT_TRUE(CPersistList::sInitialized);
    EXPECT_EQ(CMetaClassController::GetMetaClass(PersistTypeList), CPersistList::sMetaClass);
    std::unique_ptr<CPersistObject> list(CMetaClassController::CreateOne(PersistTypeList));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsList());
    EXPECT_TRUE(list->IsInstanceOf(PersistTypeList));
    EXPECT_FALSE(CPersistObject().IsInstanceOf(PersistTypeList));
    EXPECT_FALSE(CPersistObject().IsList());
    EXPECT_EQ(CPersistObject().Accept(list.get()), dropNone);
    EXPECT_EQ(CMetaClassController::CreateOne(0x7A7A7A7A), nullptr);
}

TEST(PersistObject, MetaclassesMustBeTypedOneAtATime)
{
    {
        CMetaClass first;  // registered with type 0
        CMetaClass second; // refused: an entry of type 0 is registered
        first.SetType(0x61616161);
        second.SetType(0x62626262);
        EXPECT_EQ(CMetaClassController::GetMetaClass(0x61616161), &first);
        EXPECT_EQ(CMetaClassController::GetMetaClass(0x62626262), nullptr);
        EXPECT_EQ(first.CreateOne(), nullptr); // no factory

        CMetaClass copy(first);
        EXPECT_EQ(copy.GetType(), 0x61616161);
    }
    EXPECT_EQ(CMetaClassController::GetMetaClass(0x61616161), nullptr);
    EXPECT_EQ(CMetaClassController::GetMetaClass(0), nullptr);
}

TEST(PersistObject, ObjectImageAndLoadedIds)
{
    CPersistObject::SetSerial(7);
    CTestItem item;
    item.mValue = -5;
    item.mName = "abc";
    EXPECT_EQ(item.GetObjectSerial(), 7u);
    CPersistStorage s;
    item.SaveComplete(s);
    Bytes expected;
    Long(expected, kItemType);
    ItemImage(expected, item);
    EXPECT_EQ(Raw(s), expected);
    CPersistObject::SetSerial(0);

    struct Case
    {
        ULONG stored;
        ULONG counterBefore;
        ULONG nextId;
    } cases[] = {
        {41, 7, 42},        {3, 7, 7}, {7, 7, 8}, {0xFFFFFFFE, 7, 0xFFFFFFFF},
        {0xFFFFFFFF, 7, 7}, // never wraps the sequence back to 0
    };
    for (const Case& c : cases)
    {
        CPersistStorage stream;
        stream.Save(static_cast<ULONG>(1)); // serial
        stream.Save(c.stored);
        stream.Save(static_cast<ULONG>(999)); // an older version, visible while loading
        stream.Save(static_cast<LONG>(12));
        stream.Save("x");
        CPersistObject::sObjectId = c.counterBefore;
        CTestItem loaded;
        CPersistObject::sObjectId = c.counterBefore;
        EXPECT_TRUE(loaded.Load(stream));
        EXPECT_EQ(loaded.GetObjectId(), c.stored);
        EXPECT_EQ(loaded.mLoadedVersion, 999u);
        EXPECT_EQ(loaded.GetVersion(), 1000u);
        EXPECT_EQ(loaded.mValue, 12);
        EXPECT_EQ(CTestItem().GetObjectId(), c.nextId) << c.stored;
    }
    CPersistObject::sObjectId = 100;

    // Copies are new objects: fresh id, no listeners.
    CNoteLog log;
    item.AddListener(&log);
    CTestItem copy(item);
    EXPECT_NE(copy.GetObjectId(), item.GetObjectId());
    EXPECT_EQ(copy.GetListenerCount(), 0);
    EXPECT_EQ(copy.mName, "abc");
}

TEST(PersistObject, LoadNotifiesObjectLoaded)
{
    CTestItem item;
    CNoteLog log;
    item.AddListener(&log);
    CPersistStorage s;
    item.Save(s);
    auto in = Reread(s);
    item.Load(*in);
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0].code, NotifyObjectLoaded);
    EXPECT_EQ(log.notes[0].value1, 0);
}

TEST(PersistList, ImageAndReloadInOrder)
{
    StRegistration reg(kItemType, CTestItem::Create);
    StRegistration other(kOtherType, COtherItem::Create);
    CPersistList list(true);
    CTestItem* a1 = Item(1, "one");
    auto* b = new COtherItem;
    b->mValue = 2;
    CTestItem* a2 = Item(3, "three");
    list.Add(a1);
    list.Add(b);
    list.Add(a2);

    CPersistStorage s;
    list.Save(s);
    Bytes expected;
    Header(expected, list);
    Long(expected, 3);
    for (CTestItem* item : {a1, static_cast<CTestItem*>(b), a2})
    {
        Long(expected, static_cast<ULONG>(item->GetObjectType()));
        ItemImage(expected, *item);
    }
    EXPECT_EQ(Raw(s), expected);

    CPersistList loaded(true);
    CNoteLog log;
    loaded.AddListener(&log);
    auto in = Reread(s);
    EXPECT_TRUE(loaded.Load(*in));
    ASSERT_EQ(loaded.GetItemCount(), 3);
    EXPECT_EQ(loaded.GetAt(0)->GetObjectType(), kItemType);
    EXPECT_EQ(loaded.GetAt(1)->GetObjectType(), kOtherType);
    EXPECT_EQ(static_cast<CTestItem*>(loaded.GetAt(2))->mName, "three");
    EXPECT_EQ(loaded.GetAt(2)->GetObjectId(), a2->GetObjectId());
    ASSERT_EQ(log.notes.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(log.notes[i].code, NotifyListItemAdded);
        EXPECT_EQ(log.notes[i].value1, reinterpret_cast<LONG_PTR>(loaded.GetAt(i)));
        EXPECT_EQ(log.notes[i].value2, -1);
    }
    EXPECT_EQ(log.notes[3].code, NotifyObjectLoaded);

    // Loading again cleans first: removals last item first, and the owned items are deleted.
    const int live = sLiveItems;
    CPersistObject* last = loaded.GetAt(2);
    log.notes.clear();
    in->ResetLoad(true);
    loaded.Load(*in);
    EXPECT_EQ(sLiveItems, live);
    ASSERT_GE(log.notes.size(), 3u);
    EXPECT_EQ(log.notes[0].code, NotifyListItemRemoved);
    EXPECT_EQ(log.notes[0].value1, reinterpret_cast<LONG_PTR>(last));
    EXPECT_EQ(log.notes[1].code, NotifyListItemRemoved);
    EXPECT_EQ(log.notes[2].code, NotifyListItemRemoved);
    EXPECT_EQ(log.notes[3].code, NotifyListItemAdded);
}

TEST(PersistList, UnregisteredItemStopsTheLoadInStep)
{
    auto reg = std::make_unique<StRegistration>(kItemType, CTestItem::Create);
    auto other = std::make_unique<StRegistration>(kOtherType, COtherItem::Create);
    CPersistList inner(true);
    inner.Add(Item(1, "kept"));
    auto* unknown = new COtherItem;
    unknown->mValue = kItemType; // its bytes would read as a registered type code
    inner.Add(unknown);
    inner.Add(Item(3, "after"));

    CPersistStorage s;
    inner.Save(s);
    s.Save(static_cast<LONG>(4242)); // what follows the list in the stream
    other.reset();                   // the class's library is gone

    auto in = Reread(s);
    CPersistList loaded(true);
    EXPECT_FALSE(loaded.Load(*in));
    EXPECT_FALSE(in->IsLoadComplete());
    ASSERT_EQ(loaded.GetItemCount(), 1);
    EXPECT_EQ(static_cast<CTestItem*>(loaded.GetAt(0))->mName, "kept");
    LONG following = -1;
    in->Load(following);
    EXPECT_EQ(following, 0); // nothing is read out of step

    // A single object of an unknown type: null, and the load is abandoned the same way.
    CPersistStorage single;
    COtherItem lone;
    lone.SaveComplete(single);
    auto in2 = Reread(single);
    EXPECT_EQ(CPersistObject::LoadComplete(*in2), nullptr);
    EXPECT_FALSE(in2->IsLoadComplete());

    // A truncated list loads what is there and reports the rest missing.
    CPersistStorage cut;
    inner.Remove(unknown);
    delete unknown;
    inner.Save(cut);
    ULONG size = 0;
    unsigned char* data = cut.GetData(size);
    CPersistStorage shortStream;
    shortStream.SetData(data, size - 10);
    CPersistList partial(true);
    EXPECT_FALSE(partial.Load(shortStream));
    EXPECT_EQ(partial.GetItemCount(), 2);
}

TEST(PersistList, ListsNestedDeeperThanAnyStoredObjectStopTheLoad)
{
    // Each list holds the next; a hundred thousand of them would overflow the stack if followed.
    std::vector<unsigned char> bytes;
    auto put = [&bytes](ULONG v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(CPersistStorage::sSaveLookup[(v >> shift) & 0xFF]);
    };
    const int kLevels = 100000;
    for (int i = 0; i < kLevels; ++i)
    {
        if (i > 0)
            put(PersistTypeList);
        put(0);
        put(static_cast<ULONG>(i));
        put(1000);
        put(1);
    }
    CPersistStorage in;
    in.SetData(bytes.data(), static_cast<ULONG>(bytes.size()));
    CPersistList loaded(true);
    EXPECT_FALSE(loaded.Load(in));
    EXPECT_FALSE(in.IsLoadComplete());

    // A few levels load.
    CPersistList outer(true);
    auto* middle = new CPersistList(true);
    middle->Add(new CPersistList(true));
    outer.Add(middle);
    CPersistStorage nested;
    outer.Save(nested);
    auto in2 = Reread(nested);
    CPersistList again(true);
    EXPECT_TRUE(again.Load(*in2));
    ASSERT_EQ(again.GetItemCount(), 1);
    EXPECT_EQ(static_cast<CPersistList*>(again.GetAt(0))->GetItemCount(), 1);
}

TEST(PersistList, AddRemoveAndTheirNotes)
{
    CPersistList list(false);
    CNoteLog log;
    list.AddListener(&log);
    CTestItem a, b, absent;
    list.Add(&a);
    list.Add(&b);
    list.AddAt(&absent, 10);
    EXPECT_EQ(list.GetIndex(&absent), 2);
    EXPECT_EQ(log.notes.back().value2, 10);
    list.AddAt(&absent, 0);
    EXPECT_EQ(list.GetAt(0), &absent);
    list.Remove(&absent);
    list.Remove(&absent);
    list.Remove(&absent);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(log.notes.back().code, NotifyListItemRemoved);
    EXPECT_EQ(log.notes.back().value1, reinterpret_cast<LONG_PTR>(&absent));
    EXPECT_EQ(log.notes.size(), 7u); // 4 additions, 3 removals: the last one of an absent object
    EXPECT_EQ(list.GetAt(5), nullptr);
    EXPECT_EQ(list.GetIndex(nullptr), -1);

    // A list that does not own its items leaves them alone.
    const int live = sLiveItems;
    list.Clean();
    EXPECT_EQ(sLiveItems, live);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(PersistList, AssignmentClonesAndSelfAssignmentKeepsItems)
{
    CPersistList source(true);
    source.Add(Item(1, "a"));
    source.Add(Item(2, "b"));

    CPersistList target(false);
    target.Add(Item(9, "old")); // not owned: freed here by hand
    CPersistObject* old = target.GetAt(0);
    EXPECT_EQ(target = source, 2);
    delete old;
    EXPECT_FALSE(target.OwnsItems());
    ASSERT_EQ(target.GetItemCount(), 2);
    EXPECT_NE(target.GetAt(0), source.GetAt(0));
    EXPECT_EQ(static_cast<CTestItem*>(target.GetAt(1))->mName, "b");
    delete target.GetAt(0);
    delete target.GetAt(1);
    target.RemoveListener(nullptr);

    CNoteLog log;
    source.AddListener(&log);
    EXPECT_EQ(source = *&source, 2);
    EXPECT_EQ(source.GetItemCount(), 2);
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(static_cast<CTestItem*>(source.GetAt(0))->mName, "a");

    CPersistList copy(source);
    EXPECT_TRUE(copy.OwnsItems());
    EXPECT_EQ(copy.GetItemCount(), 2);
    std::unique_ptr<CPersistObject> clone(source.Clone());
    EXPECT_EQ(static_cast<CPersistList*>(clone.get())->GetItemCount(), 2);
}
