# Window timers and worker thread; paths and the file and folder prompters.
list(APPEND UIKIT_SOURCES
    Timer.cpp
    WorkerThread.cpp
    Path.cpp
    DirectoryUtils.cpp
    DropFileList.cpp
    FilePrompter.cpp
    DirectoryPrompter.cpp
    FilePrompterTypes.cpp
)
list(APPEND UIKIT_TEST_SOURCES
    tests/PathTest.cpp
    tests/TimerTest.cpp
    tests/WorkerThreadTest.cpp
    tests/FilePrompterTest.cpp
)
