#include "corekit/ObjectController.h"
#include "corekit/ApplicationId.h"
#include "corekit/PersistObject.h"
#include "corekit/PersistStorage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CCountingController : public CObjectController
{
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class CWatcher : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        messages.push_back(msg);
        return CListener::ListenToMessage(msg, a, b);
    }
    std::vector<LONG> messages;
};
} // namespace

TEST(ObjectController, RefreshesOncePerLoadAndIgnoresOtherCodes)
{
    CPersistObject object;
    CCountingController controller;
    object.AddListener(&controller);

    CPersistStorage s;
    object.Save(s);
    object.Load(s);
    s.ResetLoad(true);
    object.Load(s);
    EXPECT_EQ(controller.refreshes, 2);

    object.Notify(0x6D646967, 0, 0);
    EXPECT_EQ(controller.refreshes, 2);
    EXPECT_FALSE(controller.Respond(0x6D646967, &object, 0, 0));
    EXPECT_STREQ(controller.GetText(), "");
}

TEST(ObjectController, BroadcasterPartGoesBeforeTheListenerPart)
{
    CPersistObject object;
    CWatcher watcher;
    {
        CObjectController controller;
        object.AddListener(&controller);
        controller.AddListener(&watcher);
        EXPECT_EQ(object.GetListenerCount(), 1);
    }
    EXPECT_EQ(watcher.messages, (std::vector<LONG>{MessageBroadcasterGone}));
    EXPECT_EQ(watcher.GetBroadcasterCount(), 0);
    EXPECT_EQ(object.GetListenerCount(), 0);

    // Copies register on both sides.
    CObjectController original;
    object.AddListener(&original);
    original.AddListener(&watcher);
    CObjectController copy(original);
    EXPECT_EQ(object.GetListenerCount(), 2);
    EXPECT_EQ(watcher.GetBroadcasterCount(), 2);
}

TEST(ApplicationId, FirstInstanceIsTheProcessWideOne)
{
    EXPECT_EQ(StApplicationId::Id(), 0u);
    auto* a = new StApplicationId(5);
    StApplicationId b(7);
    EXPECT_EQ(StApplicationId::Id(), 5u);
    StApplicationId copy(*a);
    EXPECT_EQ(copy.GetId(), 5u);
    a->SetId(55381);
    EXPECT_EQ(StApplicationId::Id(), 55381u);
    delete a;
    EXPECT_EQ(StApplicationId::Id(), 0u);
    StApplicationId later(9);
    EXPECT_EQ(StApplicationId::Id(), 9u);
}
