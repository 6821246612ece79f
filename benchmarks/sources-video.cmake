# video_convert: our video converter against libswscale's nearest-neighbour scaler and against libyuv's
# conversions and nearest-neighbour scale on the same frames.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VIDEO_CONVERT_SWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)
# Debian's libyuv-dev has no pkg-config file.
find_path(VIDEO_CONVERT_LIBYUV_INCLUDE libyuv.h REQUIRED)
find_library(VIDEO_CONVERT_LIBYUV yuv REQUIRED)
feldana_program(video_convert SOURCES VideoConvert.cpp
    LIBS corekit benchmark::benchmark PkgConfig::VIDEO_CONVERT_SWSCALE ${VIDEO_CONVERT_LIBYUV})
target_include_directories(video_convert PRIVATE ${VIDEO_CONVERT_LIBYUV_INCLUDE})
