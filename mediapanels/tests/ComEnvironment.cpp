// COM joined on the main thread, the UI thread the graphs of the preview and the bridge post their events
// to, as the program's application class joins it.

#include "com/Apartment.h"

#include <gtest/gtest.h>

namespace
{
class CComEnvironment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_GE(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

const testing::Environment* const sEnvironment = testing::AddGlobalTestEnvironment(new CComEnvironment);
} // namespace
