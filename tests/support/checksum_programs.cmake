# C programs that end by handing a checksum to the test: each is built as a
# native program, whose checksum is the expected one, and as an x86 guest at
# -O0 and at -O2 (linked with the guest C runtime), twice over: guest_main.c
# ends with ExitProcess for runs of the tarn binary, guest_main_returns.c
# returns from WinMain for runs inside the test process. Both mains, the
# .def and native_main.c sit in the calling folder, the programs in its
# programs/ folder.
#
# tarn_checksum_programs(<images variable>
#   NATIVE_PREFIX <p> OBJECT_PREFIX <p> IMAGE_PREFIX <p>
#   OUT <guest image folder> NATIVE_OUT <native program folder>
#   [NATIVE_FLAGS <flags>...] PROGRAMS <names>...)
#
# Targets: <NATIVE_PREFIX><name>, and <IMAGE_PREFIX><name>_<level> with its
# _returns twin; the variable receives all of them.
function(tarn_checksum_programs images_var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NATIVE_PREFIX;OBJECT_PREFIX;IMAGE_PREFIX;OUT;NATIVE_OUT"
    "NATIVE_FLAGS;PROGRAMS")
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  set(images)
  foreach(program ${arg_PROGRAMS})
    set(source ${here}/programs/${program}.c)

    set(native ${arg_NATIVE_PREFIX}${program})
    add_executable(${native} ${source} ${here}/native_main.c)
    target_include_directories(${native} PRIVATE ${here})
    target_compile_options(${native} PRIVATE ${TARN_WARNINGS} ${arg_NATIVE_FLAGS})
    set_target_properties(${native} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${arg_NATIVE_OUT} OUTPUT_NAME ${program})
    list(APPEND images ${native})

    foreach(level O0 O2)
      set(name ${program}_${level})
      add_guest_objects(objects ${arg_OBJECT_PREFIX}${name} SOURCES ${source} FLAGS -${level})
      add_guest_image(${arg_IMAGE_PREFIX}${name} EXE BASE 0x00400000
        SOURCES ${here}/guest_main.c DEF ${here}/guest_program.def
        LIBS ${objects} guest_crt stub_kernel32
        OUTPUT_DIR ${arg_OUT} OUTPUT_NAME ${name}.exe)
      add_guest_image(${arg_IMAGE_PREFIX}${name}_returns EXE BASE 0x00400000
        SOURCES ${here}/guest_main_returns.c DEF ${here}/guest_program.def
        LIBS ${objects} guest_crt
        OUTPUT_DIR ${arg_OUT} OUTPUT_NAME ${name}_returns.exe)
      list(APPEND images ${arg_IMAGE_PREFIX}${name} ${arg_IMAGE_PREFIX}${name}_returns)
    endforeach()
  endforeach()
  set(${images_var} ${images} PARENT_SCOPE)
endfunction()
