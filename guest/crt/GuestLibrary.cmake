# Guest objects and static libraries, beside the image functions of
# cmake/GuestToolchain.cmake.
#
#   add_guest_objects(<out_var> <target> SOURCES <file.c>... [FLAGS <flag>...])
#     Compiles C sources with the guest flags, then FLAGS (a later -O wins
#     over the default -O2), into <current binary dir>/<target>.dir/; the
#     object paths go to out_var. Objects can be linked into a guest image
#     by naming them in its LIBS.
#
#   add_guest_static_library(<target> SOURCES <file.c>... [FLAGS <flag>...])
#     Archives the objects into <target>.lib. A guest image links it with
#     LIBS <target>; the image pulls in only the members it uses. The
#     property GUEST_STATIC_LIBRARY gives the path (GUEST_IMPORT_LIBRARY
#     holds the same path, which is what LIBS reads).

include_guard(GLOBAL)

function(add_guest_objects out_var target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;FLAGS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "add_guest_objects(${target}): no SOURCES")
  endif()
  set(objects)
  foreach(source ${arg_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    if(NOT source MATCHES "\\.c$")
      message(FATAL_ERROR "add_guest_objects(${target}): ${source} is not a C source")
    endif()
    get_filename_component(stem ${source} NAME_WE)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${stem}.obj)
    add_custom_command(OUTPUT ${object}
      COMMAND ${TARN_GUEST_CC} ${TARN_GUEST_CFLAGS} ${arg_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Guest C ${target}: ${stem}.c ${arg_FLAGS}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${out_var} ${objects} PARENT_SCOPE)
endfunction()

function(add_guest_static_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FLAGS")
  add_guest_objects(objects ${target} SOURCES ${arg_SOURCES} FLAGS ${arg_FLAGS})
  set(library ${CMAKE_CURRENT_BINARY_DIR}/${target}.lib)
  # lld-link in /lib mode is the archiver of the msvc target.
  add_custom_command(OUTPUT ${library}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${library}
    COMMAND ${TARN_GUEST_LINK} /lib /nologo /machine:x86 /out:${library} ${objects}
    DEPENDS ${objects}
    COMMENT "Guest library ${target}.lib"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${library})
  set_target_properties(${target} PROPERTIES GUEST_STATIC_LIBRARY ${library} GUEST_IMPORT_LIBRARY ${library})
endfunction()
