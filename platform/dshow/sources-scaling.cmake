# Pictures converted on several threads, for the decoders and the encoders (filters/PictureScaler).
list(APPEND DSHOW_SOURCES filters/PictureScaler.cpp)
