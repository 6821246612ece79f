# graph_decode: an MJPEG + PCM AVI decoded through our graph into null sinks, against `ffmpeg -f null`.
feldana_program(graph_decode SOURCES GraphDecode.cpp LIBS dshow dshowbase benchmark::benchmark)
