# Runs the layer check on trees written here, one per case: a few files,
# and what the check must say about them, or that it passes.
#   cmake -DLAYERS=cmake/Layers.cmake -DWORK=<scratch dir> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

# put TREE FILE TEXT: one file of a case's tree.
function(put tree file text)
  file(WRITE ${WORK}/${tree}/${file} "${text}")
endfunction()

# expect TREE EXPECTED [CHECK]: EXPECTED is "passes" or a piece of the
# failure message; CHECK is the check to run, the real one by default.
function(expect tree expected)
  set(check ${LAYERS})
  if(ARGC GREATER 2)
    set(check ${ARGV2})
  endif()
  file(MAKE_DIRECTORY ${WORK}/${tree})
  execute_process(COMMAND ${CMAKE_COMMAND} -DTARN_LAYERS_ROOT=${WORK}/${tree} -P ${check}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "passes")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${tree}: the check failed:\n${errors}")
    endif()
    return()
  endif()
  if(result EQUAL 0)
    message(SEND_ERROR "${tree}: the check passed; it should have said\n  ${expected}")
    return()
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${errors}")
  string(FIND "${flat}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${tree}: the message lacks\n  ${expected}\nin\n${errors}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})

# The back-edge the service trap's hook removed. The lines before it hold
# what CMake lists make much of (; [ \), so the line number is checked too.
put(cpu_includes_the_bridge cpu/step.cpp
  "#include \"cpu/step.h\"\nint a[2]; // [\n#define X \\\n#include \"bridge/service_dispatcher.h\"\n")
expect(cpu_includes_the_bridge
  "cpu/step.cpp:4: cpu -> bridge, by \"bridge/service_dispatcher.h\" (cpu builds on fpu memory platform)")

# Headers count as much as sources, however the directive is spaced.
put(a_header_indented_and_spaced loader/image_bounds.h "#pragma once\n  #  include \"run/run_guest.h\"\n")
expect(a_header_indented_and_spaced "loader/image_bounds.h:2: loader -> run")

put(the_bottom_builds_on_nothing memory/guest_memory.h "#include \"cpu/cpu_state.h\"\n")
expect(the_bottom_builds_on_nothing
  "memory/guest_memory.h:1: memory -> cpu, by \"cpu/cpu_state.h\" (memory builds on nothing)")

put(a_folder_in_no_layer fpu/fpu_ops.h "#include \"tests/support/temp_dir.h\"\n")
expect(a_folder_in_no_layer "fpu/fpu_ops.h:1: includes \"tests/support/temp_dir.h\", which is in no layer")

# A folder below a layer's is that layer's, on both sides of an include.
put(a_deeper_folder_is_its_layer_s platform/user/controls/button.cpp "#include \"loader/pe_loader.h\"\n")
expect(a_deeper_folder_is_its_layer_s "platform/user/controls/button.cpp:1: platform/user -> loader")

# Every fault is named, not only the first.
foreach(tree every_fault_is_named every_fault_is_named_the_second_too)
  put(${tree} run/run_guest.cpp "#include \"cpu/step.h\"\n#include \"bridge/window_bridge.h\"\n")
  put(${tree} fpu/fpu_state.cpp "#include \"cpu/cpu_state.h\"\n")
endforeach()
expect(every_fault_is_named "run/run_guest.cpp:2: run -> bridge")
expect(every_fault_is_named_the_second_too "fpu/fpu_state.cpp:1: fpu -> cpu")

# Down the layers, the own folder (deeper too), system headers, plain
# quoted headers and a commented-out include all pass.
set(tree down_the_layers_and_what_is_no_include)
put(${tree} host/winmain.cpp
  "#include \"bridge/service_dispatcher.h\"\n#include \"host/winmain.h\"\n#include <cstdio>\n#include \"plain.h\"\n")
put(${tree} cpu/step.cpp "// #include \"bridge/service_dispatcher.h\" was the back-edge\n#include \"fpu/fpu_escape.h\"\n")
put(${tree} platform/user/window_tree.cpp "#include \"platform/kernel/handle_table.h\"\n")
expect(${tree} passes)

# The way out of a failing check that must not work: a back-edge written
# into the table makes a cycle, which fails whatever the tree holds.
file(READ ${LAYERS} real)
string(REGEX REPLACE "\"platform +:\"" "\"platform : bridge\"" cyclic "${real}")
if(cyclic STREQUAL real)
  message(FATAL_ERROR "the platform row of ${LAYERS} is not where this check expects it")
endif()
file(WRITE ${WORK}/cyclic_layers.cmake "${cyclic}")
expect(a_back_edge_in_the_table "the layers have a cycle through platform" ${WORK}/cyclic_layers.cmake)
