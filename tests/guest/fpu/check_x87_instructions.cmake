# Fails unless every image in IMAGES disassembles to code that contains each
# mnemonic in MNEMONICS.
foreach(image ${IMAGES})
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${image}
    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not disassemble ${image}")
  endif()
  foreach(mnemonic ${MNEMONICS})
    if(NOT listing MATCHES "[ \t]${mnemonic}[ \t\n]")
      message(FATAL_ERROR "${image}: no ${mnemonic} instruction in the code")
    endif()
  endforeach()
endforeach()
