# picture_load_fuzz: arbitrary bytes given to the picture loader through a stream on a memory block, as
# picture files reach it. Its seeds are the pictures of the com layer's tests:
#   picture_load_fuzz <scratch corpus> platform/com/tests/pictures
feldana_program(picture_load_fuzz SOURCES PictureLoadFuzz.cpp LIBS com ui win32)
target_compile_options(picture_load_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(picture_load_fuzz PRIVATE -fsanitize=fuzzer)
