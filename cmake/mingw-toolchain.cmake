# MinGW-w64 (posix threads) for one target. The per-target toolchain files set
# TRIPLE and the processor (x86_64 or i686: libpng's SIMD checks match these names).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIPLE}-windres)
set(CMAKE_AR ${TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# The dependency cache (built by scripts/lib/build-deps) sits beside the MinGW sysroot:
# .cache/deps of the checkout unless LUMORA_DEPS_DIR names another place.
if(DEFINED ENV{LUMORA_DEPS_DIR} AND NOT "$ENV{LUMORA_DEPS_DIR}" STREQUAL "")
  set(lumora_default_deps "$ENV{LUMORA_DEPS_DIR}")
else()
  get_filename_component(lumora_default_deps "${CMAKE_CURRENT_LIST_DIR}/../.cache/deps" ABSOLUTE)
endif()
set(LUMORA_DEPS_DIR "${lumora_default_deps}" CACHE PATH "dependency cache root")
set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLE} ${LUMORA_DEPS_DIR}/${TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ZLIB_USE_STATIC_LIBS ON)
