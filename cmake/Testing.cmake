# Conventions for tests, benchmarks and fuzzers.
#
#   wv_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s])
#       GoogleTest executable, discovered test by test; labelled per subsystem.
#   wv_add_benchmark(<name> SOURCES ... [LIBS ...])
#       Google Benchmark executable (not run by ctest).
#   wv_add_fuzzer(<name> SOURCES ... [LIBS ...])
#       libFuzzer target, only with WV_FUZZERS (the `fuzz` preset).
include(GoogleTest)

function(wv_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    wv_target_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${T_TIMEOUT})
    # Labels are set after discovery: a list value does not survive the
    # discovery script's argument flattening.
    if(T_LABELS)
        set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
        file(WRITE ${labels_file}
            "if(${name}_TESTS)\n"
            "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
    endif()
endfunction()

function(wv_add_benchmark name)
    if(NOT WV_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    wv_target_warnings(${name})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main Threads::Threads)
endfunction()

function(wv_add_fuzzer name)
    if(NOT WV_FUZZERS)
        return()
    endif()
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    wv_target_warnings(${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()
