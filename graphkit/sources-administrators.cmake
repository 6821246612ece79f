# The media tasks: the administrator base and its stages.
list(APPEND GRAPHKIT_SOURCES DirectShowAdministrator.cpp InputStage.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/AdministratorTest.cpp)
