# video_convert: our video converter against libswscale's nearest-neighbour scaler on the same frames.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VIDEO_CONVERT_SWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)
feldana_program(video_convert SOURCES VideoConvert.cpp
    LIBS corekit benchmark::benchmark PkgConfig::VIDEO_CONVERT_SWSCALE)
