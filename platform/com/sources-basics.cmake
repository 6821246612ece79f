# GUIDs, apartments, task memory, BSTR and VARIANT, and streams on global memory.
list(APPEND COM_SOURCES Guid.cpp Apartment.cpp TaskMemory.cpp OleAuto.cpp MemoryStream.cpp)
list(APPEND COM_TEST_SOURCES tests/GuidTest.cpp tests/ApartmentTest.cpp tests/OleAutoTest.cpp
     tests/MemoryStreamTest.cpp)
