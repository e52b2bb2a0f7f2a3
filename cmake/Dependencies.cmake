# Expat (UTF-16) and libpng come from the dependency cache (LUMORA_DEPS_DIR,
# .cache/deps of the checkout by default; the toolchain file puts it on the
# find root). A clean clone has no cache yet: configuring builds it first with
# scripts/lib/build-deps, once for both targets, so `cmake --preset x64` works
# on its own once the packages of scripts/lib/install-packages are there.
find_package(expat CONFIG QUIET)
find_package(PNG QUIET)
if(NOT expat_FOUND OR NOT PNG_FOUND)
  message(STATUS "Expat or libpng not found: building them into ${LUMORA_DEPS_DIR} (scripts/lib/build-deps)")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/lib/build-deps ${LUMORA_DEPS_DIR}
    RESULT_VARIABLE lumora_deps_result)
  if(NOT lumora_deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/lib/build-deps ${LUMORA_DEPS_DIR} failed (${lumora_deps_result}). It fetches "
      "Debian's source packages: run scripts/lib/install-packages as root first, which installs the build's "
      "packages and enables the deb-src entries, or scripts/lib/build, which does everything.")
  endif()
  # A failed search leaves NOTFOUND in the cache, which a new search tries again.
  find_package(expat CONFIG REQUIRED)
  find_package(PNG REQUIRED)
endif()
find_package(ZLIB REQUIRED)
# The imported Expat target passes only XML_STATIC: without these, XML_Char is char.
set_property(TARGET expat::expat APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS XML_UNICODE XML_UNICODE_WCHAR_T)
