# Compiles a copy of tesk/core/FrameworkInstall.cpp with the framework's flags,
# syntax only, against a copy of its header; with ADD_TYPE the header's
# enumeration gets one more value after the last registered type and nothing
# else changes, as when a type is added but its name is forgotten. The copies
# sit in a tree of their own that comes first on the include path, so the .cpp
# finds the copied header and every other header in the repository.
# Arguments (-D): SOURCE_DIR (repository top), WORK_DIR, COMPILER, INCLUDES and
# DEFINES ("|"-separated), ADD_TYPE (ON or OFF).
cmake_minimum_required(VERSION 3.25)

set(tree ${WORK_DIR}/tesk/core)
file(MAKE_DIRECTORY ${tree})
file(READ ${SOURCE_DIR}/tesk/core/FrameworkInstall.h header)
if(ADD_TYPE)
  # The value that ends the enumeration is not a type: the new value goes
  # above it.
  string(REGEX MATCH "\n    Count,\n" end "${header}")
  if(NOT end)
    message(FATAL_ERROR "FrameworkInstall.h: the end of RegisteredElementType (Count) was not found")
  endif()
  string(REPLACE "\n    Count,\n" "\n    AddedWithoutAName,\n    Count,\n" header "${header}")
endif()
file(WRITE ${tree}/FrameworkInstall.h "${header}")
file(COPY_FILE ${SOURCE_DIR}/tesk/core/FrameworkInstall.cpp ${tree}/FrameworkInstall.cpp)

string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
list(TRANSFORM includes PREPEND -I)
list(TRANSFORM defines PREPEND -D)
execute_process(
  COMMAND ${COMPILER} -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I${WORK_DIR} ${includes} ${defines}
          ${tree}/FrameworkInstall.cpp
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the copy of FrameworkInstall.cpp does not compile")
endif()
