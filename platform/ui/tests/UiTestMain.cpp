// The application object for every test of the ui library: made once, on the main thread, before the
// first test.

#include "ui/WinUser.h"

#include <gtest/gtest.h>

namespace
{

class CUiEnvironment : public testing::Environment
{
public:
    void SetUp() override { InitUiApplication(); }
};

const testing::Environment* const sEnvironment = testing::AddGlobalTestEnvironment(new CUiEnvironment);

} // namespace
