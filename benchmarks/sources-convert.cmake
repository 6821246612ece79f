# graph_convert: an MJPEG + PCM AVI converted through our graph to MPEG-4 + PCM, against ffmpeg doing the
# same; wall time and peak resident memory.
feldana_program(graph_convert SOURCES GraphConvert.cpp LIBS dshow dshowbase benchmark::benchmark)
