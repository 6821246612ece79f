# Handles, movies over FFmpeg's QuickTime demuxer, offscreen worlds and sound converters; the client.
list(APPEND QUICKTIME_SOURCES Toolbox.cpp Memory.cpp MovieFile.cpp Formats.cpp Media.cpp VideoDecoder.cpp
     GWorld.cpp Movie.cpp SoundConverter.cpp)
list(APPEND QUICKTIME_CLIENT_SOURCES Client.cpp)
list(APPEND QUICKTIME_TEST_SOURCES tests/ToolboxTest.cpp tests/MovieTest.cpp tests/SoundTest.cpp)
