# Runs one command and checks what a user sees: the exit status, and
# patterns that standard output and standard error must match.
#   -DCOMMAND=prog|arg|...   the command, arguments separated by '|'
#   -DEXIT=N                 the exit status expected
#   -DWANT_OUT=regex         standard output must match (EMPTY: be empty)
#   -DWANT_ERR=regex         standard error must match (EMPTY: be empty)
#   -DINPUT=file             standard input (optional)
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" command "${COMMAND}")
set(input_args)
if(DEFINED INPUT)
  set(input_args INPUT_FILE "${INPUT}")
endif()
# Without a display: a viewer that got as far as its window fails at once.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${command} ${input_args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 60)

set(failed "")
if(NOT rc STREQUAL "${EXIT}")
  string(APPEND failed "exit status ${rc}, expected ${EXIT}\n")
endif()
function(check name text want)
  if(want STREQUAL "EMPTY")
    if(NOT text STREQUAL "")
      set(failed "${failed}${name} should be empty\n" PARENT_SCOPE)
    endif()
  elseif(NOT text MATCHES "${want}")
    set(failed "${failed}${name} does not match '${want}'\n" PARENT_SCOPE)
  endif()
endfunction()
if(DEFINED WANT_OUT)
  check("standard output" "${out}" "${WANT_OUT}")
endif()
if(DEFINED WANT_ERR)
  check("standard error" "${err}" "${WANT_ERR}")
endif()
if(failed)
  message(FATAL_ERROR "${failed}--- stdout:\n${out}--- stderr:\n${err}")
endif()
