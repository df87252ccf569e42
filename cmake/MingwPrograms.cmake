# Programs built the way people build them: MinGW-w64's i686 compilers with
# their default flags, C start-up and libraries (Debian's gcc-mingw-w64-i686
# and g++-mingw-w64-i686; scripts/setup installs them). Unlike the guest
# toolchain's images these are i686 code and import msvcrt.dll.
#
#   add_mingw_program(<target> SOURCES <file.c|file.cpp>...
#                     [RESOURCES <file.rc>...] [FLAGS <compiler flag>...]
#                     [LIBS <-lname>...]
#                     [OUTPUT_DIR <dir>] [OUTPUT_NAME <file name>])
#     Compiles and links <OUTPUT_DIR>/<OUTPUT_NAME> (default: the current
#     binary dir and <target>.exe) as a GUI program (-mwindows); C++ when a
#     source ends in .cpp. Each .rc is compiled by MinGW's windres, with the
#     .rc's own folder on the include path (for its bitmaps and icons). LIBS
#     (-lwinmm, -lcomctl32, ...) come after the sources and objects, where
#     the linker looks for what they import. The target's property
#     GUEST_IMAGE_FILE gives the path.

include_guard(GLOBAL)

find_program(TARN_MINGW_CC i686-w64-mingw32-gcc)
find_program(TARN_MINGW_CXX i686-w64-mingw32-g++)
find_program(TARN_MINGW_WINDRES i686-w64-mingw32-windres)
foreach(tool TARN_MINGW_CC TARN_MINGW_CXX TARN_MINGW_WINDRES)
  if(NOT ${tool})
    message(FATAL_ERROR
      "MinGW-w64: ${tool} not found. The tests build ordinary Win32 programs with it "
      "(Debian packages gcc-mingw-w64-i686, g++-mingw-w64-i686 and binutils-mingw-w64-i686; scripts/setup installs them).")
  endif()
endforeach()

function(add_mingw_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES;RESOURCES;FLAGS;LIBS")
  set(out_dir ${arg_OUTPUT_DIR})
  if(NOT out_dir)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(name ${arg_OUTPUT_NAME})
  if(NOT name)
    set(name ${target}.exe)
  endif()
  set(compiler ${TARN_MINGW_CC})
  set(sources)
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    if(source MATCHES "\\.cpp$")
      set(compiler ${TARN_MINGW_CXX})
    endif()
    list(APPEND sources ${source})
  endforeach()
  set(objects)
  set(depends ${sources})
  foreach(rc IN LISTS arg_RESOURCES)
    get_filename_component(rc ${rc} ABSOLUTE)
    get_filename_component(rc_dir ${rc} DIRECTORY)
    get_filename_component(rc_name ${rc} NAME_WE)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res.o)
    # windres runs the C preprocessor; the .rc's folder resolves its files.
    file(GLOB rc_files ${rc_dir}/*.bmp ${rc_dir}/*.ico ${rc_dir}/*.cur ${rc_dir}/*.h)
    add_custom_command(OUTPUT ${object}
      COMMAND ${TARN_MINGW_WINDRES} -I ${rc_dir} -i ${rc} -o ${object}
      DEPENDS ${rc} ${rc_files}
      WORKING_DIRECTORY ${rc_dir}
      COMMENT "MinGW-w64 resources ${rc_name}.rc"
      VERBATIM)
    list(APPEND objects ${object})
    list(APPEND depends ${object})
  endforeach()
  set(image ${out_dir}/${name})
  add_custom_command(OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${compiler} -mwindows ${arg_FLAGS} ${sources} ${objects} ${arg_LIBS} -o ${image}
    DEPENDS ${depends}
    COMMENT "MinGW-w64 program ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${image})
  set_target_properties(${target} PROPERTIES GUEST_IMAGE_FILE ${image})
endfunction()
