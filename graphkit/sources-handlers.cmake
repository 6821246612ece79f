# The sound track and the slides of a slide show.
list(APPEND GRAPHKIT_SOURCES AudioFileHandler.cpp SlideShowHandler.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/HandlerTest.cpp)
