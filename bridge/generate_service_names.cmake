# Writes the host's table of service names from the stub table, for the call
# trace: each number with the name of its first export and its argument
# bytes (-1 for a variadic export, -2 for a number no export carries).
#   cmake -DTABLE=stubs.table -DHEADER=service_names.h -P generate_service_names.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var TABLE HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "generate_service_names: -D${var}=... is required")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../guest/stubs/stub_table.cmake)
read_stub_table(${TABLE} rows)

string(CONCAT header "// Generated from ${TABLE}; edit the table, not this file.\n"
           "// Each service number with its export's name and argument bytes.\n"
           "#pragma once\n\n#include <cstdint>\n\n"
           "struct ServiceName {\n"
           "  uint32_t number;\n"
           "  const char* name;\n"
           "  int32_t argumentBytes;  // -1: variadic; -2: no export\n"
           "};\n\n"
           "inline constexpr ServiceName ServiceNames[] = {\n")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 2 service)
  list(GET fields 3 bytes)
  if(service STREQUAL "C")
    continue()  # guest C: no trap, no number
  endif()
  if(bytes STREQUAL "cdecl")
    set(bytes -1)
  elseif(bytes STREQUAL "-")
    set(bytes -2)
  endif()
  string(APPEND header "    {${service}, \"${name}\", ${bytes}},\n")
endforeach()
string(APPEND header "};\n")
file(WRITE ${HEADER} "${header}")
