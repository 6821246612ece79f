# The setting monitors: audio codecs, capture sources, flat writer settings and a video job's Windows Media
# profile kept within what the machine can do.
list(APPEND MEDIAPANELS_SOURCES AudioCodecMonitor.cpp AudioSourceMonitor.cpp AudioWriterMonitor.cpp
     VideoWriterMonitor.cpp WmVideoWriterMonitor.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/MonitorsTest.cpp)
