# libdrm through pkg-config; defines Libdrm::Libdrm.
include(FindPackageHandleStandardArgs)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(PC_LIBDRM QUIET libdrm)
endif()
find_path(Libdrm_INCLUDE_DIR xf86drm.h HINTS ${PC_LIBDRM_INCLUDE_DIRS} PATH_SUFFIXES libdrm)
find_path(Libdrm_DRM_INCLUDE_DIR drm.h HINTS ${PC_LIBDRM_INCLUDE_DIRS} PATH_SUFFIXES libdrm)
find_library(Libdrm_LIBRARY NAMES drm HINTS ${PC_LIBDRM_LIBRARY_DIRS})
find_package_handle_standard_args(Libdrm REQUIRED_VARS Libdrm_LIBRARY Libdrm_INCLUDE_DIR Libdrm_DRM_INCLUDE_DIR)
if(Libdrm_FOUND AND NOT TARGET Libdrm::Libdrm)
    add_library(Libdrm::Libdrm UNKNOWN IMPORTED)
    set_target_properties(Libdrm::Libdrm PROPERTIES
        IMPORTED_LOCATION ${Libdrm_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES "${Libdrm_INCLUDE_DIR};${Libdrm_DRM_INCLUDE_DIR}")
endif()
mark_as_advanced(Libdrm_INCLUDE_DIR Libdrm_DRM_INCLUDE_DIR Libdrm_LIBRARY)
