#include "com/Apartment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Runs on a fresh thread, so the test's own thread state does not leak into it.
template <typename F>
void OnThread(F body)
{
    std::thread thread(body);
    thread.join();
}
} // namespace

TEST(Apartment, CallsCountPerThreadAndTheModelCannotChange)
{
    OnThread(
        []
        {
            EXPECT_FALSE(com::IsThreadInitialized());
            EXPECT_EQ(CoInitialize(nullptr), S_OK);
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
            EXPECT_TRUE(com::IsThreadInitialized());
            CoUninitialize();
            EXPECT_TRUE(com::IsThreadInitialized()); // one call left
            CoUninitialize();
            EXPECT_FALSE(com::IsThreadInitialized());
            CoUninitialize();                                               // unbalanced: ignored
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); // a new model after leaving
            CoUninitialize();
            int reserved = 0;
            EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
        });
}

TEST(Apartment, ThreadsJoinTheImplicitMultithreadedApartmentOnlyWhileItExists)
{
    OnThread(
        []
        {
            ASSERT_EQ(CoInitialize(nullptr), S_OK);
            OnThread([] { EXPECT_FALSE(com::IsThreadInitialized()); }); // a single-threaded one is not shared
            CoUninitialize();

            ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
            OnThread([] { EXPECT_TRUE(com::IsThreadInitialized()); });
            CoUninitialize();
            OnThread([] { EXPECT_FALSE(com::IsThreadInitialized()); });
        });
    // A thread that ends without balancing its calls leaves the model.
    OnThread([] { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); });
    OnThread([] { EXPECT_FALSE(com::IsThreadInitialized()); });
}
