# wv_add_hidl_library(<package@version>
#     ROOTS <prefix>:<dir> [...]     package roots idlc reads (the package's own first);
#                                    tried in order, the first holding a package wins
#     [LINKS <target> ...]           libraries of the packages it imports
#     [PLATFORM])                    a platform package: its calls carry no
#                                    private-vendor flag
#
# Builds the shared interface library of one HIDL package from the .hal files
# in the calling folder: idlc runs at build time into the build tree
# (<binary dir>/gen), depending on every .hal file and current.txt of the
# roots and on the idlc binary. The target is named after the package with
# '@' turned into '-' (vendor.x-2.0); the library file keeps the package name
# (libvendor.x@2.0.so). Consumers include <vendor/x/2.0/IFoo.h> and friends.
# Roots of the packages defined outside this tree (platform/interfaces). The
# thermal limits root shares its prefix with interfaces/limits, which holds
# 1.2: list that one first.
set(WV_OUTSIDE_INTERFACES "${CMAKE_CURRENT_LIST_DIR}/../platform/interfaces")
set(WV_ANDROID_HIDL_ROOT "android.hidl:${WV_OUTSIDE_INTERFACES}/android/hidl")
set(WV_ANDROID_HARDWARE_ROOT "android.hardware:${WV_OUTSIDE_INTERFACES}/android/hardware")
set(WV_LIMITS_OUTSIDE_ROOT
    "vendor.wlx.hardware.limits:${WV_OUTSIDE_INTERFACES}/vendor/wlx/hardware/limits")
set(WV_VANTOR_QUORVEL_OUTSIDE_ROOT "vendor.vantor_quorvel:${WV_OUTSIDE_INTERFACES}/vendor/vantor_quorvel")
set(WV_VANTOR_OUTSIDE_ROOT "vendor.vantor:${WV_OUTSIDE_INTERFACES}/vendor/vantor")
set(WV_VANTOR_BLUETOOTH_OUTSIDE_ROOT
    "hardware.vantor.bluetooth:${WV_OUTSIDE_INTERFACES}/hardware/vantor/bluetooth")

# The idlc arguments of `roots` (-r <root> ...) in <args_var>, and in
# <inputs_var> every source file (*.<extension>) and current.txt under them.
function(wv_idlc_roots roots extension args_var inputs_var)
    set(args)
    set(inputs)
    foreach(root IN LISTS roots)
        list(APPEND args -r "${root}")
        string(REGEX REPLACE "^[^:]*:" "" root_dir "${root}")
        file(GLOB_RECURSE root_files CONFIGURE_DEPENDS "${root_dir}/*.${extension}")
        list(APPEND inputs ${root_files})
        if(EXISTS "${root_dir}/current.txt")
            list(APPEND inputs "${root_dir}/current.txt")
        endif()
    endforeach()
    set(${args_var} ${args} PARENT_SCOPE)
    set(${inputs_var} ${inputs} PARENT_SCOPE)
endfunction()

function(wv_add_hidl_library package)
    cmake_parse_arguments(A "" "" "ROOTS;LINKS" ${ARGN})
    string(REPLACE "@" ";" parts "${package}")
    list(GET parts 0 name)
    list(GET parts 1 version)
    string(REPLACE "." "/" name_dir "${name}")
    set(rel "${name_dir}/${version}")
    set(gen "${CMAKE_CURRENT_BINARY_DIR}/gen")
    string(REPLACE "@" "-" target "${package}")

    file(GLOB hal_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.hal")
    set(outputs)
    set(sources)
    wv_idlc_roots("${A_ROOTS}" hal root_args inputs)
    foreach(hal IN LISTS hal_files)
        get_filename_component(stem "${hal}" NAME_WE)
        if(stem STREQUAL "types")
            list(APPEND outputs "${gen}/include/${rel}/types.h" "${gen}/include/${rel}/hwtypes.h")
            list(APPEND sources "${gen}/src/${rel}/types.cpp")
        else()
            string(REGEX REPLACE "^I" "" base "${stem}")
            foreach(header I${base} BpHw${base} BnHw${base} Bs${base})
                list(APPEND outputs "${gen}/include/${rel}/${header}.h")
            endforeach()
            list(APPEND sources "${gen}/src/${rel}/${base}All.cpp")
        endif()
    endforeach()

    add_custom_command(
        OUTPUT ${outputs} ${sources}
        COMMAND idlc -o "${gen}" ${root_args} "${package}"
        DEPENDS idlc ${inputs}
        COMMENT "idlc ${package}"
        VERBATIM)
    add_library(${target} SHARED ${sources} ${outputs})
    wv_target_warnings(${target})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${package}")
    target_include_directories(${target} PUBLIC "${gen}/include")
    target_link_libraries(${target} PUBLIC platform_hidlbase ${A_LINKS})
endfunction()

# wv_add_aidl_library(<package> VERSION <n> HASH <hash>
#     [ROOTS <prefix>:<dir> ...]     package roots idlc reads; without any, the
#                                    calling folder holds the package
#     [LINKS <target> ...]           libraries of the packages it imports
#     [PLATFORM]                     a platform package: its calls carry no
#                                    private-vendor flag
#     [TEXT])                        records and enums get their text form
#                                    (R::toString(), toString(E))
#
# Builds the binder NDK library of one stable (.aidl) package from the .aidl
# files in the calling folder, one type per file: idlc runs at build time
# into the build tree (<binary dir>/gen), depending on every .aidl file of
# the roots and on the idlc binary. Target and library file are named
# <package>-V<n>-ndk. Consumers include <aidl/vendor/x/IFoo.h> and friends
# (BpFoo.h, BnFoo.h; one header per record and enum).
function(wv_add_aidl_library package)
    cmake_parse_arguments(A "PLATFORM;TEXT" "VERSION;HASH" "ROOTS;LINKS" ${ARGN})
    if(NOT A_VERSION OR NOT A_HASH)
        message(FATAL_ERROR "wv_add_aidl_library(${package}) needs VERSION and HASH")
    endif()
    if(NOT A_ROOTS)
        set(A_ROOTS "${package}:${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    string(REPLACE "." "/" rel "${package}")
    set(gen "${CMAKE_CURRENT_BINARY_DIR}/gen")
    set(target "${package}-V${A_VERSION}-ndk")
    # A platform package's calls carry no private-vendor flag.
    set(vendor_flag)
    if(A_PLATFORM)
        set(vendor_flag --no-vendor-flag)
    endif()
    set(text_flag)
    if(A_TEXT)
        set(text_flag --text)
    endif()

    wv_idlc_roots("${A_ROOTS}" aidl root_args inputs)
    # What each file declares decides what idlc writes for it.
    file(GLOB aidl_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.aidl")
    set(outputs)
    set(sources)
    foreach(aidl IN LISTS aidl_files)
        file(STRINGS "${aidl}" decl
             REGEX "^[ \t]*(@[^ \t]+[ \t]+)*(oneway[ \t]+)?(interface|parcelable|enum)[ \t]")
        # idlc names its outputs after the declared type, not the file.
        string(REGEX MATCH "(interface|parcelable|enum)[ \t]+([A-Za-z_][A-Za-z0-9_]*)" named "${decl}")
        set(stem "${CMAKE_MATCH_2}")
        if(decl MATCHES "interface[ \t]")
            string(REGEX REPLACE "^I" "" base "${stem}")
            foreach(header I${base} Bp${base} Bn${base})
                list(APPEND outputs "${gen}/include/aidl/${rel}/${header}.h")
            endforeach()
            list(APPEND sources "${gen}/src/${rel}/${stem}.cpp")
        elseif(decl MATCHES "parcelable[ \t]")
            list(APPEND outputs "${gen}/include/aidl/${rel}/${stem}.h")
            list(APPEND sources "${gen}/src/${rel}/${stem}.cpp")
        elseif(decl MATCHES "enum[ \t]")
            list(APPEND outputs "${gen}/include/aidl/${rel}/${stem}.h")
        else()
            message(FATAL_ERROR "${aidl} declares no interface, parcelable or enum")
        endif()
    endforeach()

    add_custom_command(
        OUTPUT ${outputs} ${sources}
        COMMAND idlc -o "${gen}" ${root_args} -L ndk-cpp
                --version "${A_VERSION}" --hash "${A_HASH}" ${vendor_flag} ${text_flag} "${package}"
        DEPENDS idlc ${inputs}
        COMMENT "idlc ${package} V${A_VERSION}"
        VERBATIM)
    add_library(${target} SHARED ${sources} ${outputs})
    wv_target_warnings(${target})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${target}")
    target_include_directories(${target} PUBLIC "${gen}/include")
    target_link_libraries(${target} PUBLIC platform_binder_ndk ${A_LINKS})
endfunction()
