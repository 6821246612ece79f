#include "uikit/ApplicationUtils.h"

#include <gtest/gtest.h>

TEST(ApplicationUtilsTest, NamesFollowTheApplicationId)
{
    EXPECT_EQ(UApplicationUtils::GetRegistryName(55381), "Feldana");
    EXPECT_EQ(UApplicationUtils::GetApplicationName(55381), "Ostrel Feldana");
    for (ULONG other : {0u, 1u, 55380u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(UApplicationUtils::GetRegistryName(other), "Software");
        EXPECT_EQ(UApplicationUtils::GetApplicationName(other), "Ostrel Software");
    }
}

TEST(ApplicationUtilsTest, NameWithVersionReadsTheRunningProgramsVersionRecord)
{
    // The build's version: major, minor and build; the revision is dropped.
    EXPECT_EQ(UApplicationUtils::GetApplicationNameWithVersion(55381),
              "Ostrel Feldana " FELDANA_TEST_VERSION);
    EXPECT_EQ(UApplicationUtils::GetApplicationNameWithVersion(0), "Ostrel Software " FELDANA_TEST_VERSION);
}
