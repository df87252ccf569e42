# The layers of the host program: one library per source folder, each built
# on the folders of its row and nothing else. The table is both the link
# graph and the include rule: a file in a folder may include only its own
# folder's headers and those of the folders in its row. A folder that is a
# prefix of another (platform, platform/kernel) owns every file below it
# that no longer row claims.
#
# The platform's rows are its rooms; the platform row itself is the
# Windows-named headers at its root (platform/winapi.h and its parts), the
# one header the rest of Tarn includes, and its library tarn_platform links
# every room. generated is what the build writes into build/include
# (the service numbers from the stub table).
#
# Used two ways: include()d by the build, which makes the libraries and runs
# the check at configure and build time; and as a script,
#   cmake -DTARN_LAYERS_ROOT=DIR -P cmake/Layers.cmake
# which checks the tree at DIR and fails naming every forbidden include.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# folder          : the folders it builds on
set(TarnLayers
  "memory           :"
  "generated        :"
  "platform         :"
  "platform/kernel  : platform"
  "platform/text    : platform/kernel platform"
  "platform/device  : platform/kernel platform"
  "platform/gdi     : platform/device platform/kernel platform"
  "platform/user    : platform/gdi platform/device platform/kernel platform"
  "platform/startup : platform/device platform/kernel platform"
  "fpu              : memory"
  "cpu              : fpu memory platform"
  "loader           : memory platform"
  "run              : cpu fpu loader memory platform"
  "bridge           : run cpu fpu loader memory platform generated"
  "host             : bridge run cpu loader platform"
)

# Sets TarnLayerFolders to the folders of the table, and TarnUses_<folder>
# to each one's row, in the caller's scope. Fails on a malformed row, a row
# that names a folder with no row of its own, or a cycle.
function(tarn_read_layers)
  set(folders)
  foreach(row IN LISTS TarnLayers)
    if(NOT row MATCHES "^([a-z_/]+) *:(.*)$")
      message(FATAL_ERROR "cmake/Layers.cmake: malformed layer row '${row}'")
    endif()
    set(folder ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" uses)
    separate_arguments(uses UNIX_COMMAND "${uses}")
    list(APPEND folders ${folder})
    set(uses_${folder} ${uses})
  endforeach()
  foreach(folder IN LISTS folders)
    foreach(used IN LISTS uses_${folder})
      if(NOT used IN_LIST folders)
        message(FATAL_ERROR "cmake/Layers.cmake: ${folder} builds on ${used}, which has no row")
      endif()
    endforeach()
  endforeach()
  # Every folder reachable from a row, walked to the bottom: a folder that
  # reaches itself is a cycle, and a cycle has no bottom layer.
  foreach(folder IN LISTS folders)
    set(reached ${uses_${folder}})
    set(index 0)
    list(LENGTH reached count)
    while(index LESS count)
      list(GET reached ${index} next)
      if(next STREQUAL folder)
        message(FATAL_ERROR "cmake/Layers.cmake: the layers have a cycle through ${folder}")
      endif()
      foreach(used IN LISTS uses_${next})
        if(NOT used IN_LIST reached)
          list(APPEND reached ${used})
        endif()
      endforeach()
      math(EXPR index "${index} + 1")
      list(LENGTH reached count)
    endwhile()
  endforeach()
  set(TarnLayerFolders ${folders} PARENT_SCOPE)
  foreach(folder IN LISTS folders)
    set(TarnUses_${folder} ${uses_${folder}} PARENT_SCOPE)
  endforeach()
endfunction()

# The folder of the table that owns `path` (relative to the root, e.g.
# cpu/step.cpp or cpu/step.h), the longest that is a prefix of it; empty
# when none is.
function(tarn_owning_layer path out)
  set(best "")
  foreach(folder IN LISTS TarnLayerFolders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    string(LENGTH "${best}" bestLength)
    if(head STREQUAL "${folder}/" AND length GREATER bestLength)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Checks every source file under the table's folders in `root`. Includes of
# the form "folder/..." only: system headers and quoted headers without a
# folder are not the layers' business.
function(tarn_check_layer_includes root)
  tarn_read_layers()
  set(faults)
  foreach(folder IN LISTS TarnLayerFolders)
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/${folder}/*.cpp ${root}/${folder}/*.h)
    foreach(file IN LISTS files)
      tarn_owning_layer(${file} owner)
      if(NOT owner STREQUAL folder)
        continue()  # a deeper row owns it and checks it
      endif()
      # One list element per line: the characters that CMake's lists give a
      # meaning to (; [ ] and \) are none of an include's business.
      file(READ ${root}/${file} text)
      string(REGEX REPLACE "[][;\\]" "_" text "${text}")
      string(REPLACE "\n" ";" lines "${text}")
      set(number 0)
      foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+/[^\"]+)\"")
          continue()
        endif()
        set(included ${CMAKE_MATCH_1})
        tarn_owning_layer(${included} target)
        if(target STREQUAL owner OR target IN_LIST TarnUses_${owner})
          continue()
        endif()
        string(JOIN " " row ${TarnUses_${owner}})
        if(row STREQUAL "")
          set(row "nothing")
        endif()
        set(where "  ${file}:${number}:")
        if(target STREQUAL "")
          list(APPEND faults "${where} includes \"${included}\", which is in no layer (${owner} builds on ${row})")
        else()
          list(APPEND faults "${where} ${owner} -> ${target}, by \"${included}\" (${owner} builds on ${row})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    string(JOIN "\n" text ${faults})
    message(FATAL_ERROR "Includes against the layers of cmake/Layers.cmake:\n${text}\n"
                        "Each folder may include only itself and the folders of its row in that table.")
  endif()
endfunction()

# The library of `folder`: tarn_<folder> (platform/kernel: tarn_platform_kernel),
# static from the .cpp files the folder owns, subfolders without a row of
# their own included (header-only when it has none), linked to the
# libraries of its row.
function(tarn_layer_library folder)
  string(REPLACE "/" "_" name "tarn_${folder}")
  file(GLOB_RECURSE found RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(sources)
  foreach(file IN LISTS found)
    tarn_owning_layer(${file} owner)
    if(owner STREQUAL folder)
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
    endif()
  endforeach()
  set(uses)
  foreach(used IN LISTS TarnUses_${folder})
    # Rows with headers only: what the build writes, and a room's own root
    # (platform/winapi.h for platform/kernel), whose library links the room.
    if(used STREQUAL "generated" OR folder MATCHES "^${used}/")
      continue()
    endif()
    string(REPLACE "/" "_" usedName "tarn_${used}")
    list(APPEND uses ${usedName})
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${uses})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARN_WARNINGS})
  target_link_libraries(${name} PUBLIC ${uses})
  if(TARN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
  # A forbidden include fails the build too, not only the configure.
  add_dependencies(${name} tarn_layer_check)
endfunction()

# The check as a build step, run again whenever a source file of a layer or
# this file changes.
function(tarn_layer_check_target)
  set(watched)
  foreach(folder IN LISTS TarnLayerFolders)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND watched ${files})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTARN_LAYERS_ROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/Layers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${watched} ${CMAKE_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking the includes against the layers"
    VERBATIM)
  add_custom_target(tarn_layer_check DEPENDS ${stamp})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT DEFINED TARN_LAYERS_ROOT)
    message(FATAL_ERROR "usage: cmake -DTARN_LAYERS_ROOT=DIR -P cmake/Layers.cmake")
  endif()
  tarn_check_layer_includes(${TARN_LAYERS_ROOT})
else()
  tarn_read_layers()
  tarn_check_layer_includes(${CMAKE_SOURCE_DIR})
  tarn_layer_check_target()
endif()
