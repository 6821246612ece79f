#include "winkit/HotKeyListener.h"

#include "corekit/Listener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
struct SHotKeyRecorder : CListener
{
    std::vector<ULONG> flags;
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageHotKey)
        {
            EXPECT_EQ(b, nullptr);
            flags.push_back(static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(a)));
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
};
} // namespace

TEST(HotKeyListener, EntriesAnswerByTheIdOfTheirFlag)
{
    // Without a display nothing registers; the entries stay and are found by id all the same.
    unsetenv("DISPLAY");
    CHotKeyListener listener;
    SHotKeyRecorder recorder;
    listener.AddListener(&recorder);
    for (ULONG flag : {0x10005u, 0x20005u, 0xBFFFu, 0x0u, 0x1C000u, 0xFFFFu})
        listener.Add(flag, true, false, false, 'A');

    const struct
    {
        int id;
        ULONG flag;
    } cases[] = {{5, 0x10005}, {0xBFFF, 0xBFFF}, {0, 0}, {0xC000, 0}, {0xFFFF, 0}, {7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(listener.GetFlagById(c.id), c.flag) << c.id;

    // The first entry of an id speaks for it; ids without a flag stay silent.
    listener.Process(5);
    listener.Process(7);
    listener.Process(0);
    listener.Process(0xBFFF);
    EXPECT_EQ(recorder.flags, (std::vector<ULONG>{0x10005, 0xBFFF}));

    listener.Reset();
    EXPECT_EQ(listener.GetFlagById(5), 0u);
    listener.Process(5);
    EXPECT_EQ(recorder.flags.size(), 2u);
}
