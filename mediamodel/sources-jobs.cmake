# Batches, capture, screen recording and slide shows, flat writer settings, media-file records, monitors.
list(APPEND MEDIAMODEL_SOURCES
    ModelList.cpp ModelMonitor.cpp
    MediaBatch.cpp
    AudioSource.cpp HotKey.cpp ScreenInput.cpp SlideInfo.cpp SlideShow.cpp AudioCaptureSetting2.cpp
    ScreenRecorderSetting.cpp
    AudioWriterSetting.cpp MediaFile.cpp
    MediaFileNameMonitor.cpp BatchFileNameMonitor.cpp AudioWriterMonitor2.cpp VideoWriterMonitor2.cpp
    SlideShowMonitor.cpp
)
list(APPEND MEDIAMODEL_TEST_SOURCES
    tests/StreamTableTest.cpp tests/JobsTest.cpp tests/WriterSettingTest.cpp tests/MonitorTest.cpp
)
