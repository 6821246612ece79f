# The application-framework classes (afx/).
list(APPEND UI_SOURCES
    afx/String.cpp
)
list(APPEND UI_TEST_SOURCES
    tests/AfxStringTest.cpp
)
