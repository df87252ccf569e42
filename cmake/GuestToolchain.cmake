# Guest toolchain: builds x86 PE32 images (executables, DLLs, import
# libraries) from C and assembly with clang and lld-link. Guest code is
# freestanding: no system headers, no default libraries, no stack protector
# and no stack probes (nothing provides __chkstk; the stack is committed
# whole). -march=i386 by default, so that the 386 instruction set stays
# covered; a source may ask for -march=i686 in its FLAGS.
#
#   add_guest_image(<target> EXE|DLL BASE <address>
#                   SOURCES <file.c|file.s>...
#                   [DEF <file.def>] [LIBS <guest target or .lib file>...]
#                   [RESOURCES <file.rc>...] [ENTRY <symbol>] [RELOCATABLE]
#                   [OUTPUT_DIR <dir>] [OUTPUT_NAME <file name>])
#     Links <OUTPUT_DIR>/<OUTPUT_NAME> (default: the current binary dir and
#     <target>.exe or <target>.dll) at the fixed base. A DLL, and an EXE with
#     a DEF, also gets an import library. RESOURCES scripts are compiled with
#     llvm-rc and linked into the image's resource section. ENTRY is the
#     entry's decorated name without its underscore (DllMain@12 for a DLL,
#     which has none otherwise; an EXE's default is WinMain@16).
#     RELOCATABLE keeps the base relocations, so that the loader can move
#     the image when its base is taken; by default images are /fixed. The
#     target's properties GUEST_IMAGE_FILE and GUEST_IMPORT_LIBRARY give the
#     paths.
#
#   add_guest_import_library(<target> DEF <file.def> [OUTPUT_DIR <dir>])
#     An import library made from a .def alone, for images that import from
#     each other (an executable exporting to a DLL it imports).
#
#   add_stub_dll(<dll name> BASE <address> [SOURCES <file.c|file.s>...]
#                [LIBS <guest target or .lib file>...])
#     Generates the stub DLL from the rows of guest/stubs/stubs.table that
#     name it and builds it into ${CMAKE_BINARY_DIR}/windows/, the platform's
#     \Windows folder. SOURCES are the DLL's own guest code, which defines
#     the rows whose service is C. Nothing is built for a DLL without rows.
#     The target is stub_<name without extension>, e.g. stub_kernel32.

include_guard(GLOBAL)

find_program(TARN_GUEST_CC NAMES clang clang-14 clang-15 clang-16)
find_program(TARN_GUEST_LINK NAMES lld-link lld-link-14 lld-link-15 lld-link-16)
find_program(TARN_GUEST_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 llvm-dlltool-15 llvm-dlltool-16)
# Only images with RESOURCES need the resource compiler.
find_program(TARN_GUEST_RC NAMES llvm-rc llvm-rc-14 llvm-rc-15 llvm-rc-16)
foreach(tool TARN_GUEST_CC TARN_GUEST_LINK TARN_GUEST_DLLTOOL)
  if(NOT ${tool})
    message(FATAL_ERROR
      "Guest toolchain: ${tool} not found. The x86 guest side needs clang, lld-link "
      "and llvm-dlltool (Debian packages clang, lld, llvm; scripts/setup installs them).")
  endif()
endforeach()

set(TARN_GUEST_TOOLCHAIN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TARN_GUEST_INCLUDE_DIR ${CMAKE_SOURCE_DIR}/guest/include)
set(TARN_STUB_TABLE ${CMAKE_SOURCE_DIR}/guest/stubs/stubs.table)
set(TARN_STUB_GENERATOR ${CMAKE_SOURCE_DIR}/guest/stubs/generate_stubs.cmake)
set(TARN_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)

set(TARN_GUEST_CFLAGS
  --target=i686-pc-windows-msvc -march=i386
  -ffreestanding -nostdinc -fno-stack-protector -mno-stack-arg-probe
  -fno-asynchronous-unwind-tables -O2 -Wall -Werror
  -I${TARN_GUEST_INCLUDE_DIR})

set(TARN_GUEST_LINK_FLAGS /nologo /safeseh:no /machine:x86 /nodefaultlib /subsystem:windows)

# Compiles one guest source into an object; the object path goes to out_var.
function(_tarn_guest_object target source out_var)
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(stem ${source} NAME_WE)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${stem}.obj)
  if(source MATCHES "\\.c$")
    add_custom_command(OUTPUT ${object}
      COMMAND ${TARN_GUEST_CC} ${TARN_GUEST_CFLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Guest C ${target}: ${stem}.c"
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${object}
      COMMAND ${TARN_GUEST_CC} --target=i686-pc-windows-msvc -march=i386 -c ${source} -o ${object}
      DEPENDS ${source}
      COMMENT "Guest asm ${target}: ${stem}"
      VERBATIM)
  endif()
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()

# Compiles one resource script into a .res that lld-link takes as an input;
# the .res path goes to out_var.
function(_tarn_guest_resource target script out_var)
  if(NOT TARN_GUEST_RC)
    message(FATAL_ERROR
      "add_guest_image(${target}): RESOURCES need llvm-rc (Debian package llvm).")
  endif()
  get_filename_component(script ${script} ABSOLUTE)
  get_filename_component(stem ${script} NAME_WE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${stem}.res)
  add_custom_command(OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir
    # "--" ends the options: llvm-rc reads an input path such as /check/...
    # as the /C switch otherwise.
    COMMAND ${TARN_GUEST_RC} /FO ${res} -- ${script}
    DEPENDS ${script}
    COMMENT "Guest resources ${target}: ${stem}.rc"
    VERBATIM)
  set(${out_var} ${res} PARENT_SCOPE)
endfunction()

# Resolves LIBS entries: guest targets become their import library (and a
# dependency), anything else is taken as a path.
function(_tarn_guest_libs out_files out_targets)
  set(files)
  set(targets)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      get_target_property(implib ${lib} GUEST_IMPORT_LIBRARY)
      if(NOT implib)
        message(FATAL_ERROR "Guest library ${lib} has no import library")
      endif()
      list(APPEND files ${implib})
      list(APPEND targets ${lib})
    else()
      get_filename_component(path ${lib} ABSOLUTE)
      list(APPEND files ${path})
    endif()
  endforeach()
  set(${out_files} ${files} PARENT_SCOPE)
  set(${out_targets} ${targets} PARENT_SCOPE)
endfunction()

function(add_guest_image target kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RELOCATABLE" "BASE;DEF;ENTRY;OUTPUT_DIR;OUTPUT_NAME" "SOURCES;LIBS;RESOURCES")
  if(NOT kind MATCHES "^(EXE|DLL)$")
    message(FATAL_ERROR "add_guest_image(${target}): kind must be EXE or DLL, not ${kind}")
  endif()
  if(NOT arg_BASE)
    message(FATAL_ERROR "add_guest_image(${target}): BASE is required (the image's preferred address)")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "add_guest_image(${target}): no SOURCES")
  endif()
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  string(TOLOWER ${kind} extension)
  if(NOT arg_OUTPUT_NAME)
    set(arg_OUTPUT_NAME ${target}.${extension})
  endif()

  set(objects)
  foreach(source ${arg_SOURCES})
    _tarn_guest_object(${target} ${source} object)
    list(APPEND objects ${object})
  endforeach()
  foreach(script ${arg_RESOURCES})
    _tarn_guest_resource(${target} ${script} res)
    list(APPEND objects ${res})
  endforeach()
  _tarn_guest_libs(lib_files lib_targets ${arg_LIBS})

  set(image ${arg_OUTPUT_DIR}/${arg_OUTPUT_NAME})
  get_filename_component(image_stem ${arg_OUTPUT_NAME} NAME_WE)
  set(flags ${TARN_GUEST_LINK_FLAGS} /base:${arg_BASE})
  if(NOT arg_RELOCATABLE)
    list(APPEND flags /fixed)
  endif()
  set(outputs ${image})
  set(depends ${objects} ${lib_files} ${lib_targets})
  set(implib "")
  if(kind STREQUAL "DLL" AND arg_ENTRY)
    list(APPEND flags /dll /entry:${arg_ENTRY})
  elseif(kind STREQUAL "DLL")
    list(APPEND flags /dll /noentry)
  elseif(arg_ENTRY)
    list(APPEND flags /entry:${arg_ENTRY})
  else()
    list(APPEND flags /entry:WinMain@16)
  endif()
  if(arg_DEF)
    get_filename_component(arg_DEF ${arg_DEF} ABSOLUTE)
    list(APPEND flags /def:${arg_DEF})
    list(APPEND depends ${arg_DEF})
  endif()
  # lld-link would drop an import library next to the image otherwise.
  if(kind STREQUAL "DLL" OR arg_DEF)
    set(implib ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${image_stem}.lib)
    list(APPEND flags /implib:${implib})
    list(APPEND outputs ${implib})
  endif()

  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
    COMMAND ${TARN_GUEST_LINK} ${flags} /out:${image} ${objects} ${lib_files}
    DEPENDS ${depends}
    COMMENT "Guest link ${arg_OUTPUT_NAME} at ${arg_BASE}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set_target_properties(${target} PROPERTIES GUEST_IMAGE_FILE ${image} GUEST_IMPORT_LIBRARY "${implib}")
endfunction()

function(add_guest_import_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEF;OUTPUT_DIR" "")
  if(NOT arg_DEF)
    message(FATAL_ERROR "add_guest_import_library(${target}): DEF is required")
  endif()
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir)
  endif()
  get_filename_component(def ${arg_DEF} ABSOLUTE)
  set(implib ${arg_OUTPUT_DIR}/${target}.lib)
  add_custom_command(OUTPUT ${implib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
    COMMAND ${TARN_GUEST_DLLTOOL} -m i386 -d ${def} -l ${implib}
    DEPENDS ${def}
    COMMENT "Guest import library ${target}.lib"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${implib})
  set_target_properties(${target} PROPERTIES GUEST_IMPORT_LIBRARY ${implib})
endfunction()

function(add_stub_dll dll)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BASE" "SOURCES;LIBS")
  if(NOT arg_BASE)
    message(FATAL_ERROR "add_stub_dll(${dll}): BASE is required")
  endif()
  # The table decides which DLLs exist, so a new DLL's first row must re-run
  # the configure step.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARN_STUB_TABLE})
  file(STRINGS ${TARN_STUB_TABLE} lines)
  set(has_rows FALSE)
  string(TOLOWER "${dll}" wanted)
  foreach(line ${lines})
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" fields "${line}")
    list(LENGTH fields count)
    if(count GREATER 1)
      list(GET fields 1 row_dll)
      string(TOLOWER "${row_dll}" row_dll)
      if(row_dll STREQUAL wanted)
        set(has_rows TRUE)
      endif()
    endif()
  endforeach()
  if(NOT has_rows)
    return()
  endif()

  get_filename_component(stem ${dll} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(asm ${generated}/${stem}.s)
  set(def ${generated}/${stem}.def)
  add_custom_command(OUTPUT ${asm} ${def}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${TARN_STUB_TABLE} -DDLL=${dll} -DASM=${asm} -DDEF=${def}
            -P ${TARN_STUB_GENERATOR}
    DEPENDS ${TARN_STUB_TABLE} ${TARN_STUB_GENERATOR}
    COMMENT "Generating the stubs of ${dll}"
    VERBATIM)
  add_guest_image(stub_${stem} DLL BASE ${arg_BASE} SOURCES ${asm} ${arg_SOURCES} DEF ${def} LIBS ${arg_LIBS}
    OUTPUT_DIR ${TARN_WINDOWS_DIR} OUTPUT_NAME ${dll})
endfunction()
