# Build-time script: turns a key blob into the C++ source of the library's
# built-in key table.
#   cmake -DBLOB=<keys.blob> -DOUT=<file.cpp> -P EmbedKeyBlob.cmake
# The blob is 1027 bytes: Brelo modulus (512), default modulus (512), public
# exponent (3), all big-endian.
file(SIZE "${BLOB}" size)
if(NOT size EQUAL 1027)
    message(FATAL_ERROR "signature: key blob ${BLOB} has ${size} bytes, expected 1027")
endif()
file(READ "${BLOB}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 16 bytes per line.
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}.tmp" "// Generated from ${BLOB}; do not edit.
#include \"BuiltInKeys.h\"

namespace android::signature::tnv {

const unsigned char kBuiltInKeys[kBuiltInKeysSize] = {
    ${bytes}
};

}  // namespace android::signature::tnv
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
