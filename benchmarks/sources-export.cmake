# export: the main program's export through the video converter administrator against the ffmpeg command
# line doing the same conversion, in wall time and peak memory.
feldana_program(export SOURCES Export.cpp LIBS graphkit com dshow benchmark::benchmark)
