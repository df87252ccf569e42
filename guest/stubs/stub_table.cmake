# Reads the stub table and checks every row, for the generators that turn it
# into stub DLLs and into the host's names of the service numbers.
#
#   read_stub_table(<table> <out_var>)
#
# Fails with the table's file and line on the first malformed row or on a
# name given twice. Each entry of <out_var> is one row as
# "name|dll|service|bytes|number", with the service number in 0x hex and, in
# the last field, as the table writes it; an unexported row has "-" for its
# DLL and its bytes.

function(read_stub_table table out_var)
  file(STRINGS ${table} lines)
  set(rows)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" fields "${line}")
    list(LENGTH fields count)
    if(count EQUAL 0)
      continue()
    endif()
    set(where "${table}:${line_number}")
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${where}: expected 4 columns (name dll service bytes), found ${count}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 dll)
    list(GET fields 2 service)
    list(GET fields 3 bytes)

    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${where}: '${name}' is not a valid export name")
    endif()
    # One export of a name per DLL; and one name for one number, because the
    # host's names of the numbers share one scope (a guest C export has no
    # number, so another DLL's numbered row may share its name).
    string(TOLOWER "${dll}" dll_key)
    if(DEFINED _stub_line_of_${dll_key}_${name})
      message(FATAL_ERROR "${where}: ${name} is given twice (first on line ${_stub_line_of_${dll_key}_${name}})")
    endif()
    set(_stub_line_of_${dll_key}_${name} ${line_number})
    if(NOT service STREQUAL "C")
      if(DEFINED _stub_line_of_${name})
        message(FATAL_ERROR "${where}: ${name} is given twice (first on line ${_stub_line_of_${name}})")
      endif()
      set(_stub_line_of_${name} ${line_number})
    endif()

    if(service STREQUAL "C")
      if(dll STREQUAL "-")
        message(FATAL_ERROR "${where}: a function written in guest C is exported by a DLL, not \"-\"")
      endif()
      if(NOT bytes MATCHES "^([0-9]+|cdecl|data)$")
        message(FATAL_ERROR "${where}: argument bytes '${bytes}' of a guest C export must be a number, cdecl or data")
      endif()
      list(APPEND rows "${name}|${dll}|C|${bytes}|C")
      continue()
    endif()
    if(service MATCHES "^0[xX]([0-9A-Fa-f]+)$")
      set(digits ${CMAKE_MATCH_1})
    elseif(service MATCHES "^(0|[1-9][0-9]*)$")
      set(digits ${service})
    else()
      # A leading zero would make the host's copy of the number octal.
      message(FATAL_ERROR "${where}: service number '${service}' is neither decimal (no leading zero) nor 0x hex")
    endif()
    math(EXPR service_value "${service}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR service_high "${service_value} >> 32")
    if(service_value STREQUAL "0x0" OR NOT service_high EQUAL 0)
      message(FATAL_ERROR "${where}: service number ${service} is outside 1..0xFFFFFFFF")
    endif()

    if(dll STREQUAL "-" OR bytes STREQUAL "-")
      # A number that no export carries still gets its name, which says so
      # and repeats the number as written, so that it cannot drift from it.
      if(NOT dll STREQUAL "-" OR NOT bytes STREQUAL "-")
        message(FATAL_ERROR "${where}: an unexported row has \"-\" for both its DLL and its bytes")
      endif()
      if(NOT name STREQUAL "Unexported${digits}")
        message(FATAL_ERROR "${where}: the unexported number ${service} must be named Unexported${digits}, not ${name}")
      endif()
    elseif(bytes MATCHES "^[0-9]+$")
      math(EXPR remainder "${bytes} % 4")
      if(NOT remainder EQUAL 0 OR bytes GREATER 65532)
        message(FATAL_ERROR "${where}: argument bytes ${bytes} must be a multiple of 4 below 65536")
      endif()
    elseif(NOT bytes STREQUAL "cdecl")
      message(FATAL_ERROR "${where}: argument bytes '${bytes}' must be a number or cdecl")
    endif()

    list(APPEND rows "${name}|${dll}|${service_value}|${bytes}|${service}")
  endforeach()
  set(${out_var} ${rows} PARENT_SCOPE)
endfunction()
