# Writes the assembly and the .def of one stub DLL from the stub table.
#   cmake -DTABLE=stubs.table -DDLL=kernel32.dll -DASM=out.s -DDEF=out.def -P generate_stubs.cmake
# Each export is the six-byte service trap (0F FF, then the service number
# least significant byte first) followed by the RET that removes its arguments.

cmake_minimum_required(VERSION 3.25)

foreach(var TABLE DLL ASM DEF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "generate_stubs: -D${var}=... is required")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/stub_table.cmake)
read_stub_table(${TABLE} rows)

string(TOLOWER "${DLL}" wanted)
set(asm "# Generated from ${TABLE} for ${DLL}; edit the table, not this file.\n\t.text\n")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
set(exported FALSE)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 dll)
  list(GET fields 2 service)
  list(GET fields 3 bytes)
  string(TOLOWER "${dll}" dll)
  if(NOT dll STREQUAL wanted)
    continue()
  endif()
  set(exported TRUE)
  if(bytes STREQUAL "data")
    # A variable: the import library gives __imp__name and no code thunk.
    string(APPEND def "\t${name} DATA\n")
  else()
    string(APPEND def "\t${name}\n")
  endif()
  if(service STREQUAL "C")
    continue()  # the DLL's guest C defines the symbol
  endif()
  if(bytes STREQUAL "cdecl")
    set(symbol "_${name}")
    set(ret "ret")
  else()
    set(symbol "_${name}@${bytes}")
    if(bytes EQUAL 0)
      set(ret "ret")
    else()
      set(ret "ret\t$${bytes}")
    endif()
  endif()
  string(APPEND asm "\n\t.globl\t${symbol}\n\t.p2align\t2\n${symbol}:\n"
                    "\t.byte\t0x0F, 0xFF\n\t.long\t${service}\n\t${ret}\n")
endforeach()

if(NOT exported)
  message(FATAL_ERROR "generate_stubs: ${TABLE} has no rows for ${DLL}")
endif()
file(WRITE ${ASM} "${asm}")
file(WRITE ${DEF} "${def}")
