# Runs the service-number generator on a small table and checks the header
# it writes: every row, exported or not, becomes a constant of its name with
# the number as the table writes it. Then that a malformed row and a name
# given twice are refused with the line at fault.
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

function(expect text pattern what)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: missing\n${pattern}\nin\n${text}")
  endif()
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
expect("${text}" "namespace Service {" "the namespace")
expect("${text}" "inline constexpr uint32_t ExitProcess     = 0x10000;\n" "an exported row")
expect("${text}" "inline constexpr uint32_t wsprintfW       = 13;\n" "a variadic row, its number in decimal as written")
expect("${text}" "inline constexpr uint32_t Unexported15    = 15;\n" "an unexported row")
expect("${text}" "inline constexpr uint32_t Unexported1003A = 0x1003A;\n" "an unexported hex row")

# Each bad table, and the line the message must name.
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
  list(GET parts 1 message)
  string(REPLACE "\\n" "\n" rows "${rows}")
  file(WRITE ${table} "${rows}")
  generate(result error)
  if(result EQUAL 0 OR EXISTS ${header})
    message(FATAL_ERROR "the table\n${rows}was accepted")
  endif()
  expect("${error}" "${message}" "the refusal of\n${rows}")
endforeach()
