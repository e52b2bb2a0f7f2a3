# lumora_split_debug_info(TARGET): after each link, moves the program's DWARF
# sections into TARGET's file name plus ".debug" beside it and leaves a debug
# link in the program, so a debugger still finds the symbols. Wine reads every
# section of a MinGW image into memory, debug sections too: a program that
# stays resident all day must not carry them.
#
# The order matters: the debug link holds a CRC of the debug file, so that file
# is written first and never touched after the link is added.
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "no objcopy for ${CMAKE_CXX_COMPILER}: the shipped programs cannot be stripped")
endif()

function(lumora_split_debug_info target)
  set(image $<TARGET_FILE:${target}>)
  set(debug_file $<TARGET_FILE:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${image} ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug ${image}
    # The link names the file only, so it is looked for beside the program.
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${debug_file} ${image}
    COMMENT "Moving the debug information of ${target} into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${debug_file})
endfunction()
