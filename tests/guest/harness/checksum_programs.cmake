# C programs that end by handing a checksum to the test, whose expected value
# is a row of the calling folder's table in its test source. Each is built as
# an x86 guest at -O0 and at -O2 for the 386, and at -O2 for the i686 (linked
# with the guest C runtime), twice
# over: guest_main.c ends with ExitProcess for runs of the tarn binary,
# guest_main_returns.c returns from WinMain for runs inside the test process.
# On an x86 host each is also built natively for i386, and a test holds the
# table to the checksum the native build prints; on any other host a native
# build would compute on another processor and prove nothing of the x86, so
# there is none. The mains, the .def and the test runner sit in this folder,
# the programs in the calling folder's programs/ folder; their header can
# include checksum_program.h.
#
# tarn_checksum_programs(<test> AREA <area> [NATIVE_FLAGS <flags>...]
#   PROGRAMS <names>... SOURCES <test sources>...)
#
# Guest images go to <current binary dir>/programs, native programs to
# <current binary dir>/native. The GoogleTest program <test> is built from
# SOURCES and the runner, which instantiate it with the table of PROGRAMS.
set(TARN_CHECKSUM_HARNESS ${CMAKE_CURRENT_LIST_DIR})

function(tarn_checksum_programs test)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "AREA" "NATIVE_FLAGS;PROGRAMS;SOURCES")
  set(harness ${TARN_CHECKSUM_HARNESS})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/programs)
  set(native_out ${CMAKE_CURRENT_BINARY_DIR}/native)
  set(prefix guest_${arg_AREA}_)
  set(images)
  foreach(program ${arg_PROGRAMS})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/programs/${program}.c)

    if(TARN_X86_HOST)
      set(native ${prefix}native_${program})
      add_executable(${native} ${source} ${harness}/native_main.c)
      target_include_directories(${native} PRIVATE ${harness})
      target_compile_options(${native} PRIVATE ${TARN_WARNINGS} -march=i386 ${arg_NATIVE_FLAGS})
      set_target_properties(${native} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${native_out} OUTPUT_NAME ${program})
      list(APPEND images ${native})
    endif()

    foreach(level O0 O2 i686)
      set(name ${program}_${level})
      set(flags -${level})
      if(level STREQUAL "i686")
        set(flags -O2 -march=i686)  # CMOVcc, FCOMI and FCMOVcc in the code
      endif()
      add_guest_objects(objects ${prefix}objects_${name} SOURCES ${source} FLAGS ${flags} -I${harness})
      add_guest_image(${prefix}${name} EXE BASE 0x00400000
        SOURCES ${harness}/guest_main.c DEF ${harness}/guest_program.def
        LIBS ${objects} guest_crt stub_kernel32
        OUTPUT_DIR ${out} OUTPUT_NAME ${name}.exe)
      add_guest_image(${prefix}${name}_returns EXE BASE 0x00400000
        SOURCES ${harness}/guest_main_returns.c DEF ${harness}/guest_program.def
        LIBS ${objects} guest_crt
        OUTPUT_DIR ${out} OUTPUT_NAME ${name}_returns.exe)
      list(APPEND images ${prefix}${name} ${prefix}${name}_returns)
    endforeach()
  endforeach()

  tarn_unit_test(${test} ${arg_SOURCES} ${harness}/checksum_program_test.cpp)
  target_include_directories(${test} PRIVATE ${harness})
  add_dependencies(${test} tarn stub_kernel32 ${images})
  target_compile_definitions(${test} PRIVATE
    TARN_BINARY="$<TARGET_FILE:tarn>"
    TARN_GUEST_PROGRAMS="${out}"
    TARN_STUB_FOLDER="${TARN_WINDOWS_DIR}")
  if(TARN_X86_HOST)
    target_compile_definitions(${test} PRIVATE TARN_NATIVE_PROGRAMS="${native_out}")
  endif()
endfunction()
