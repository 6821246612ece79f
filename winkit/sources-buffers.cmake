# Threads, locks and the buffered writers: the buffer thread, wave output and the asynchronous file writer.
list(APPEND WINKIT_SOURCES OtCriticalSection.cpp DoubleBufferThread.cpp ThreadBufferController.cpp
     WaveDataBuffer.cpp WaveOutDevice.cpp AsyncFileWriter.cpp)
list(APPEND WINKIT_TEST_SOURCES tests/BufferWritersTest.cpp)
