# first_frame: the preview's first picture through the file playback task against ffmpeg decoding the
# clip's first picture.
feldana_program(first_frame SOURCES FirstFrame.cpp LIBS graphkit com dshow benchmark::benchmark)
