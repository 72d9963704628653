# Test signing keys for this build tree, made by the openssl CLI.
#
#   signature_make_test_keys(<dir> <blob-var>)
#
# Generates, once per build tree, two RSA-4096 key pairs ("brelo" and
# "default", public exponent 65537) in <dir>: <name>.key.pem (private),
# <name>.pub.pem (SubjectPublicKeyInfo) and <name>.rsapub.der (PKCS#1
# RSAPublicKey). From the public halves it writes <dir>/keys.blob, the key
# blob the library embeds: Brelo modulus (512 bytes, big-endian), default
# modulus (512 bytes), public exponent (3 bytes). Existing files are kept, so
# reconfiguring does not change the keys. Private keys stay in the build tree.

find_program(SIGNATURE_OPENSSL_EXECUTABLE openssl REQUIRED)
find_program(SIGNATURE_DD_EXECUTABLE dd REQUIRED)
mark_as_advanced(SIGNATURE_OPENSSL_EXECUTABLE SIGNATURE_DD_EXECUTABLE)

function(_signature_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        list(JOIN ARGN " " cmd)
        message(FATAL_ERROR "signature: '${cmd}' failed (${rc}): ${err}")
    endif()
endfunction()

function(signature_make_test_keys dir blob_var)
    set(blob ${dir}/keys.blob)
    set(${blob_var} ${blob} PARENT_SCOPE)
    if(EXISTS ${blob})
        return()
    endif()
    file(MAKE_DIRECTORY ${dir})
    set(parts "")
    foreach(name brelo default)
        set(key ${dir}/${name}.key.pem)
        if(NOT EXISTS ${key})
            message(STATUS "signature: generating RSA-4096 test key '${name}'")
            _signature_run(${SIGNATURE_OPENSSL_EXECUTABLE} genpkey -algorithm RSA
                -pkeyopt rsa_keygen_bits:4096 -pkeyopt rsa_keygen_pubexp:65537 -out ${key}.tmp)
            file(RENAME ${key}.tmp ${key})
        endif()
        _signature_run(${SIGNATURE_OPENSSL_EXECUTABLE} pkey -in ${key} -pubout
            -out ${dir}/${name}.pub.pem)
        _signature_run(${SIGNATURE_OPENSSL_EXECUTABLE} rsa -in ${key} -RSAPublicKey_out
            -outform DER -out ${dir}/${name}.rsapub.der)
        # RSAPublicKey of a 4096-bit modulus with exponent 65537 is exactly
        # 30 82 02 0a | 02 82 02 01 00 <modulus: 512 bytes> | 02 03 01 00 01.
        file(READ ${dir}/${name}.rsapub.der der HEX)
        string(LENGTH "${der}" der_len)
        string(SUBSTRING "${der}" 0 18 head)
        string(SUBSTRING "${der}" 1042 10 tail)
        if(NOT der_len EQUAL 1052 OR NOT head STREQUAL "3082020a0282020100"
           OR NOT tail STREQUAL "0203010001")
            message(FATAL_ERROR "signature: ${name} public key has an unexpected encoding")
        endif()
        _signature_run(${SIGNATURE_DD_EXECUTABLE} if=${dir}/${name}.rsapub.der
            of=${dir}/${name}.modulus.bin bs=1 skip=9 count=512 status=none)
        list(APPEND parts ${dir}/${name}.modulus.bin)
    endforeach()
    _signature_run(${SIGNATURE_DD_EXECUTABLE} if=${dir}/default.rsapub.der
        of=${dir}/exponent.bin bs=1 skip=523 count=3 status=none)
    list(APPEND parts ${dir}/exponent.bin)
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${blob}.tmp
        RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "signature: could not write ${blob}")
    endif()
    file(RENAME ${blob}.tmp ${blob})
endfunction()
