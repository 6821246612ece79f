# The library's start-up; media descriptions, output types, files and conversion jobs.
list(APPEND MEDIAMODEL_SOURCES
    Mediamodel.cpp
    MediaInfo.cpp AudioInfo.cpp ImageInfo.cpp VideoInfo.cpp AudioInput.cpp VideoInput.cpp
    VideoOutput.cpp VideoCodec.cpp AudioCodec.cpp WmCodec.cpp AudioType.cpp VideoType.cpp
    PersistFile.cpp AudioWriter.cpp ConvertVideo.cpp AudioReader.cpp ImageReader.cpp
)
list(APPEND MEDIAMODEL_TEST_SOURCES
    tests/DescriptionTest.cpp
    tests/OutputTypeTest.cpp
    tests/ConvertVideoTest.cpp
    tests/ModelStream.cpp
)
