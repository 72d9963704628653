# Debian's host build of the generic Android base libraries (libutils, libbase,
# liblog, libcutils). Upstream ships no pkg-config or CMake files; the shared
# objects live in <libdir>/android, so consumers need an rpath.
#
# Defines: android::log, android::base, android::utils, android::cutils.
# Headers are added as SYSTEM includes with the flags they need under g++
# (unknown pragmas and attributes), so our own code keeps -Werror.
# android::cutils also pulls in our trace recorder (platform/trace) ahead of
# the real library, so the atrace calls are recorded instead of dropped.
# android::base and android::cutils pull in our host shims (platform/host)
# ahead of the real libraries: the property store, klog, uevents, control
# files and reboot(2).

include(FindPackageHandleStandardArgs)

find_path(AndroidBase_INCLUDE_DIR android-base/logging.h PATH_SUFFIXES android)
set(_wv_android_libdir /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android)
foreach(lib log base utils cutils)
    find_library(AndroidBase_${lib}_LIBRARY NAMES ${lib}
        PATHS ${_wv_android_libdir} NO_DEFAULT_PATH)
endforeach()
find_package(fmt QUIET)

find_package_handle_standard_args(AndroidBase REQUIRED_VARS
    AndroidBase_INCLUDE_DIR AndroidBase_log_LIBRARY AndroidBase_base_LIBRARY
    AndroidBase_utils_LIBRARY AndroidBase_cutils_LIBRARY fmt_FOUND)

if(AndroidBase_FOUND AND NOT TARGET android::log)
    set(_wv_android_cflags
        "$<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-unknown-pragmas;-Wno-attributes>")
    foreach(lib log base utils cutils)
        add_library(android::${lib}_raw SHARED IMPORTED)
        set_target_properties(android::${lib}_raw PROPERTIES
            IMPORTED_LOCATION ${AndroidBase_${lib}_LIBRARY}
            INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${AndroidBase_INCLUDE_DIR}
            INTERFACE_INCLUDE_DIRECTORIES ${AndroidBase_INCLUDE_DIR}
            INTERFACE_COMPILE_OPTIONS "${_wv_android_cflags}")
    endforeach()
    add_library(android::log INTERFACE IMPORTED)
    target_link_libraries(android::log INTERFACE android::log_raw)
    add_library(android::base INTERFACE IMPORTED)
    # platform_host is defined by platform/host; resolved at generate time.
    target_link_libraries(android::base INTERFACE
        platform_host android::base_raw android::log fmt::fmt)
    add_library(android::utils INTERFACE IMPORTED)
    target_link_libraries(android::utils INTERFACE android::utils_raw android::cutils android::log)
    add_library(android::cutils INTERFACE IMPORTED)
    # platform_trace is defined by platform/trace; resolved at generate time.
    target_link_libraries(android::cutils INTERFACE
        platform_trace platform_host android::cutils_raw android::log)
    set(CMAKE_BUILD_RPATH ${CMAKE_BUILD_RPATH} ${_wv_android_libdir})
    set(CMAKE_INSTALL_RPATH ${CMAKE_INSTALL_RPATH} ${_wv_android_libdir})
endif()
mark_as_advanced(AndroidBase_INCLUDE_DIR)
