# corekit's base: byte blocks, messaging, persistence, controllers, utilities and the library's start-up.
list(APPEND COREKIT_SOURCES
    Corekit.cpp
    Broadcaster.cpp
    Listener.cpp
    ByteSwapper.cpp
    PersistStorage.cpp
    MetaClass.cpp
    MetaClassController.cpp
    PersistObject.cpp
    PersistList.cpp
    ObjectController.cpp
    ApplicationId.cpp
    ProgressAction.cpp
    DataBuffer.cpp
    BufferController.cpp
    Action.cpp
    ActionList.cpp
    StringBuffer.cpp
    TimecodeUtils.cpp
    StringUtils.cpp
    MathUtils.cpp
    KeyUtils.cpp
    MemoryUtils.cpp
    AudioBlockCalculator.cpp
)
list(APPEND COREKIT_TEST_SOURCES
    tests/ActionListTest.cpp
    tests/BroadcasterTest.cpp
    tests/BufferControllerTest.cpp
    tests/ObjectControllerTest.cpp
    tests/PersistObjectTest.cpp
    tests/PersistStorageTest.cpp
    tests/StringBufferTest.cpp
    tests/UtilsTest.cpp
)

# A small library that registers persistent classes at its load; the tests open and close it.
if(FELDANA_TESTS)
    add_library(corekit_registry_client SHARED tests/RegistryClient.cpp)
    target_link_libraries(corekit_registry_client PRIVATE corekit)
    list(APPEND COREKIT_TEST_SOURCES tests/LoadOrderTest.cpp)
    list(APPEND COREKIT_TEST_LIBS ${CMAKE_DL_LIBS})
    # The test program opens the library at run time: build it with the program.
    cmake_language(DEFER CALL add_dependencies corekit_tests corekit_registry_client)
endif()
