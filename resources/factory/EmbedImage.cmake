# cmake -DINPUT=<file> -DOUTPUT=<source> -DFUNCTION=<name> -P EmbedImage.cmake
# Writes a C++ source that defines std::span<const uint8_t> FUNCTION() over the bytes of INPUT.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
    "// Generated from resources/factory/${name} by the build; edit the image, not this file.\n"
    "#include \"formats/FactoryImages.h\"\n\n"
    "std::span<const uint8_t> ${FUNCTION}() {\n"
    "    static constexpr uint8_t kBytes[] = {\n${bytes}};\n"
    "    return kBytes;\n"
    "}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
