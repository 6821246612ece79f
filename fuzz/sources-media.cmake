# media_read_fuzz: arbitrary bytes read as a media file through every splitter and the decoders that take
# any codec. Its seeds are the test media:
#   media_read_fuzz <scratch corpus> build/debug/test-media
feldana_program(media_read_fuzz SOURCES MediaReadFuzz.cpp LIBS dshow dshowbase)
target_compile_options(media_read_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(media_read_fuzz PRIVATE -fsanitize=fuzzer)
