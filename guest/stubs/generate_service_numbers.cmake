# Writes the host's header of service numbers from the stub table: one
# constant per row, named after its export (or Unexported<number> for a
# number that no export carries), so that the bridge's rows name each number
# and the table stays the one place that gives it.
#   cmake -DTABLE=stubs.table -DHEADER=service_numbers.h -P generate_service_numbers.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var TABLE HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "generate_service_numbers: -D${var}=... is required")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/stub_table.cmake)
read_stub_table(${TABLE} rows)
if(NOT rows)
  message(FATAL_ERROR "generate_service_numbers: ${TABLE} has no rows")
endif()

set(width 0)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "\\|.*" "" name "${row}")
  string(LENGTH "${name}" length)
  if(length GREATER width)
    set(width ${length})
  endif()
endforeach()

string(CONCAT header "// Generated from ${TABLE}; edit the table, not this file.\n"
           "// Service numbers by the name of the export whose trap carries them.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace Service {\n\n")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 4 number)
  if(number STREQUAL "C")
    continue()  # guest C: no trap, no number
  endif()
  string(LENGTH "${name}" length)
  math(EXPR padding "${width} - ${length}")
  string(REPEAT " " ${padding} pad)
  string(APPEND header "inline constexpr uint32_t ${name}${pad} = ${number};\n")
endforeach()
string(APPEND header "\n}  // namespace Service\n")
file(WRITE ${HEADER} "${header}")
