# Runs the service-number generator on a small table and checks the header
# it writes: every row, exported or not, becomes a constant of its name with
# the number as the table writes it. Then that a malformed row and a name
# given twice are refused with the line at fault, and no header is left.
#   cmake -DGENERATOR=generate_service_numbers.cmake -DWORK=<scratch dir> -P check_service_numbers.cmake
file(MAKE_DIRECTORY ${WORK})
set(table ${WORK}/stubs.table)
set(header ${WORK}/service_numbers.h)

function(generate out_result out_error)
  file(REMOVE ${header})
  execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${table} -DHEADER=${header} -P ${GENERATOR}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  # CMake wraps its messages: one blank for every run of white space.
  string(REGEX REPLACE "[ \t\n]+" " " error "${error}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

file(WRITE ${table} "# comment line\n"
  "ExitProcess   kernel32.dll  0x10000  4   # trailing comment\n"
  "wsprintfW     user32.dll    13       cdecl\n"
  "Unexported15  -             15       -\n"
  "Unexported1003A  -          0x1003A  -\n")
generate(result error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a good table was refused:\n${error}")
endif()
file(READ ${header} text)
string(CONCAT expected
  "// Generated from ${table}; edit the table, not this file.\n"
  "// Service numbers by the name of the export whose trap carries them.\n"
  "#pragma once\n\n#include <cstdint>\n\nnamespace Service {\n\n"
  "inline constexpr uint32_t ExitProcess     = 0x10000;\n"
  "inline constexpr uint32_t wsprintfW       = 13;\n"
  "inline constexpr uint32_t Unexported15    = 15;\n"
  "inline constexpr uint32_t Unexported1003A = 0x1003A;\n"
  "\n}  // namespace Service\n")
if(NOT text STREQUAL expected)
  message(FATAL_ERROR "the header is\n${text}\nnot\n${expected}")
endif()

# Each bad table, and what the refusal must say, line number first.
set(bad_tables
  "ExitProcess kernel32.dll 0x10000 4\nExitProcess user32.dll 2 4\n|stubs.table:2: ExitProcess is given twice (first on line 1)"
  "Foo kernel32.dll 1 4\nFoo kernel32.dll 1\n|stubs.table:2: expected 4 columns"
  "Foo kernel32.dll 010 4\n|stubs.table:1: service number '010'"
  "Foo - 16 -\n|stubs.table:1: the unexported number 16 must be named Unexported16"
  "Unexported16 - 16 4\n|stubs.table:1: an unexported row"
  "Unexported16 user32.dll 16 -\n|stubs.table:1: an unexported row")
foreach(case IN LISTS bad_tables)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 rows)
  list(GET parts 1 refusal)
  file(WRITE ${table} "${rows}")
  generate(result error)
  if(result EQUAL 0 OR EXISTS ${header})
    message(FATAL_ERROR "the table\n${rows}was accepted")
  endif()
  string(FIND "${error}" "${refusal}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the refusal of\n${rows}does not say\n${refusal}\nbut\n${error}")
  endif()
endforeach()
