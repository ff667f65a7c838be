# Writes a text file into a C++ source as a character array, so that a
# program carries it without reading it at run time:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=SYMBOL -P embed_text.cmake
# The bytes are written as numbers, so no text can end the array early.
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Made from ${INPUT} at build time; edit that file instead.\n"
                       "extern const char ${NAME}[];\n"
                       "const char ${NAME}[] = {\n    ${bytes}'\\0'};\n")
