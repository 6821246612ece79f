# The base classes for filters: a static library that every user links, so that a filter module carries
# its own build of them (its own object count for DllCanUnloadNow).
list(APPEND DSHOW_BASE_SOURCES
    base/AMEvent.cpp
    base/AMThread.cpp
    base/Allocator.cpp
    base/BaseFilter.cpp
    base/BasePropertyPage.cpp
    base/BasePin.cpp
    base/BaseRenderer.cpp
    base/FactoryTemplate.cpp
    base/MediaType.cpp
    base/PosPassThru.cpp
    base/ReferenceClock.cpp
    base/RegisterServer.cpp
    base/Seeking.cpp
    base/Source.cpp
    base/TransInPlaceFilter.cpp
    base/TransformFilter.cpp
    base/Unknown.cpp
    base/WideText.cpp
)
list(APPEND DSHOW_TEST_SOURCES tests/AllocatorTest.cpp tests/MediaTypeTest.cpp tests/ReferenceClockTest.cpp)
