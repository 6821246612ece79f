# The profile manager, profiles and streams, their text form and the system profiles.
list(APPEND WMF_SOURCES ProfileObjects.cpp ProfileText.cpp SystemProfiles.cpp)
list(APPEND WMF_TEST_SOURCES tests/ProfileManagerTest.cpp)
