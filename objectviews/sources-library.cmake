# objectviews's library start and stop.
list(APPEND OBJECTVIEWS_SOURCES Objectviews.cpp)
