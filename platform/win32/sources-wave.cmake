# Wave output on ALSA, with a null device that consumes at the real rate when there is no sound card.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
list(APPEND WIN32_SOURCES WaveOut.cpp)
list(APPEND WIN32_PRIVATE_LIBS PkgConfig::ALSA)
list(APPEND WIN32_TEST_SOURCES tests/WaveOutTest.cpp)
