# Runs the stub generator on a small table and checks what it writes: the
# trap bytes, RET n for standard-call rows, plain RET and an undecorated
# symbol for variadic ones, and the .def; then that bad rows are refused.
#   cmake -DGENERATOR=generate_stubs.cmake -DWORK=<scratch dir> -P check_stub_generator.cmake
file(MAKE_DIRECTORY ${WORK})
set(table ${WORK}/stubs.table)
file(WRITE ${table} "# comment line\n"
  "ExitProcess   kernel32.dll  0x10000  4   # trailing comment\n"
  "wsprintfW     user32.dll    71       cdecl\n"
  "GetTickCount  KERNEL32.DLL  65539    0\n"
  "Unexported16  -             16       -\n")

function(generate dll out_asm out_def out_result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${table} -DDLL=${dll} -DASM=${WORK}/out.s -DDEF=${WORK}/out.def
                          -P ${GENERATOR}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  if(result EQUAL 0)
    file(READ ${WORK}/out.s asm)
    file(READ ${WORK}/out.def def)
    set(${out_asm} "${asm}" PARENT_SCOPE)
    set(${out_def} "${def}" PARENT_SCOPE)
  endif()
endfunction()

function(expect text pattern what)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: missing\n${pattern}\nin\n${text}")
  endif()
endfunction()

generate(kernel32.dll asm def result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kernel32.dll rows were refused")
endif()
expect("${asm}" "_ExitProcess@4:\n\t.byte\t0x0F, 0xFF\n\t.long\t0x10000\n\tret\t$4\n" "standard-call stub")
expect("${asm}" "_GetTickCount@0:\n\t.byte\t0x0F, 0xFF\n\t.long\t0x10003\n\tret\n" "stub without arguments")
expect("${def}" "LIBRARY kernel32.dll\nEXPORTS\n\tExitProcess\n\tGetTickCount\n" "kernel32 .def")
string(FIND "${asm}" "wsprintfW" other)
if(NOT other EQUAL -1)
  message(FATAL_ERROR "a user32.dll row went into kernel32.dll")
endif()

generate(user32.dll asm def result)
expect("${asm}" "_wsprintfW:\n\t.byte\t0x0F, 0xFF\n\t.long\t0x47\n\tret\n" "variadic stub")
string(FIND "${asm}${def}" "Unexported16" unexported)
if(NOT unexported EQUAL -1)
  message(FATAL_ERROR "an unexported row became an export")
endif()

generate(gdi32.dll asm def result)
if(result EQUAL 0)
  message(FATAL_ERROR "a DLL without rows was generated")
endif()

# The last two: a name given twice, in one DLL and in two.
foreach(bad "Foo kernel32.dll 1 6" "Foo kernel32.dll 1 65536" "Foo kernel32.dll 0 4"
            "Foo kernel32.dll 0x100000000 4" "Foo kernel32.dll 12q 4" "Foo kernel32.dll 1"
            "Foo@4 kernel32.dll 1 4" "Foo kernel32.dll 1 4\nFoo kernel32.dll 2 4"
            "Foo kernel32.dll 1 4\nFoo user32.dll 2 4")
  file(WRITE ${table} "${bad}\n")
  generate(kernel32.dll asm def result)
  if(result EQUAL 0)
    message(FATAL_ERROR "the row '${bad}' was accepted")
  endif()
endforeach()
