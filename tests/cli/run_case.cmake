# Runs one case of a program end to end and checks what a user sees: the
# exit status, and standard output and standard error compared whole.
#
# A case is a set of files beside each other, in a folder per program
# (tests/cli/log/ for virtual-borehole-log, tests/cli/viewer/ for
# virtual-borehole); the test is named after the set and NAME (Log.NAME,
# Viewer.NAME):
#
#   NAME.case        how the program is run, one "key: value" a line; lines
#                    that begin with '#' are comments (say why the case is
#                    there):
#                      args: ARGS     the arguments, quoted as in a shell
#                                     ('160,150,W 1'); may be empty
#                      exit: N        the exit status expected
#                      stdin: FILE    standard input (optional)
#                      stdout: FILE   standard output goes to FILE, unread
#                                     (optional: /dev/full, a full disk)
#   NAME.out         the exact standard output, compared whole
#   NAME.err         the exact standard error, compared whole
#   NAME.out.regex   in place of NAME.out or NAME.err, only where the text is
#   NAME.err.regex   not fixed (the help text, which follows the options): a
#                    CMake regular expression that must match somewhere in
#                    the stream (^ and $ anchor it); CMake's expressions know
#                    no \n, so a line break stands as itself, and the file's
#                    last line break is not part of the pattern
#
# A stream without its file must be empty (but for "stdout: FILE", which is
# not read). In NAME.out and NAME.err, @PROJECT_VERSION@ stands for the
# project's version and @PROGRAM@ for the program's path as run (the window
# toolkit names it so when it finds no display). The program runs from the
# fixture folder, tests/data, where the paths of args and stdin start, and
# without DISPLAY: a viewer that got as far as its window fails at once.
# A failing case leaves what the program printed in ACTUAL, with the
# difference shown: once the change is meant, copy it over the case's file
# (putting back any @PROJECT_VERSION@ or @PROGRAM@ it held).
#
#   -DPROGRAM=file   the program
#   -DCASE=path      the case: its folder and NAME, without an extension
#   -DDATA=folder    the fixture folder
#   -DVERSION=x.y.z  the project's version
#   -DACTUAL=folder  where a failing case's output is left
cmake_policy(VERSION 3.25)
get_filename_component(name "${CASE}" NAME)

# Every file of the case must be one of the above (a misspelt one would pass
# unseen where its stream is empty); NAME.x.case is a case of its own.
file(GLOB files "${CASE}.*")
string(LENGTH "${name}" length)
foreach(file IN LISTS files)
  string(REGEX REPLACE "\\.(case|out|err|out\\.regex|err\\.regex)$" "" owner "${file}")
  if(NOT owner STREQUAL CASE AND EXISTS "${owner}.case")
    continue()
  endif()
  get_filename_component(file "${file}" NAME)
  string(SUBSTRING "${file}" ${length} -1 kind)
  if(NOT kind MATCHES "^\\.(case|out|err|out\\.regex|err\\.regex)$")
    message(FATAL_ERROR "${CASE}: ${file} is no file of a case (see ${CMAKE_CURRENT_LIST_FILE})")
  endif()
endforeach()

# NAME.case, its comments dropped.
file(READ "${CASE}.case" text)
string(REGEX REPLACE "(^|\n)#[^\n]*" "\\1" text "${text}")
foreach(key args exit stdin stdout)
  string(REGEX MATCHALL "(^|\n)${key}:" lines "${text}")
  list(LENGTH lines count)
  if(count GREATER 1)
    message(FATAL_ERROR "${CASE}.case: ${count} lines of '${key}:'")
  endif()
  if(text MATCHES "(^|\n)${key}:([^\n]*)")
    string(STRIP "${CMAKE_MATCH_2}" value_${key})
    set(has_${key} ON)
    string(REGEX REPLACE "(^|\n)${key}:[^\n]*" "\\1" text "${text}")
  endif()
endforeach()
string(STRIP "${text}" rest)
if(NOT rest STREQUAL "")
  message(FATAL_ERROR "${CASE}.case: not a line of 'args:', 'exit:', 'stdin:' or 'stdout:': ${rest}")
endif()
if(NOT has_args OR NOT value_exit MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${CASE}.case needs 'args:' and 'exit: N'")
endif()
separate_arguments(args UNIX_COMMAND "${value_args}")

set(input_args)
if(has_stdin)
  get_filename_component(input "${value_stdin}" ABSOLUTE BASE_DIR "${DATA}")
  set(input_args INPUT_FILE "${input}")
endif()
set(output_args OUTPUT_VARIABLE out)
if(has_stdout)
  get_filename_component(output "${value_stdout}" ABSOLUTE BASE_DIR "${DATA}")
  set(output_args OUTPUT_FILE "${output}")
  if(EXISTS "${CASE}.out" OR EXISTS "${CASE}.out.regex")
    message(FATAL_ERROR "${CASE}: standard output goes to ${value_stdout}, unread: no ${name}.out")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY "${PROGRAM}" ${args}
  ${input_args} ${output_args} ERROR_VARIABLE err
  WORKING_DIRECTORY "${DATA}" RESULT_VARIABLE rc TIMEOUT 60)

set(failed "")
set(shown OFF)
if(NOT rc STREQUAL "${value_exit}")
  string(APPEND failed "exit status ${rc}, expected ${value_exit}\n")
endif()

find_program(DIFF diff)
# Checks stream (out or err) against NAME.<stream> or NAME.<stream>.regex.
function(check stream title)
  set(text "${${stream}}")
  if(EXISTS "${CASE}.${stream}" AND EXISTS "${CASE}.${stream}.regex")
    set(failed "${failed}both ${name}.${stream} and ${name}.${stream}.regex\n" PARENT_SCOPE)
    return()
  endif()
  if(EXISTS "${CASE}.${stream}.regex")
    file(READ "${CASE}.${stream}.regex" pattern)
    string(REGEX REPLACE "\n$" "" pattern "${pattern}")
    if(NOT text MATCHES "${pattern}")
      set(failed "${failed}${title} does not match ${name}.${stream}.regex:\n${pattern}\n"
        PARENT_SCOPE)
    endif()
    return()
  endif()
  set(want "")
  if(EXISTS "${CASE}.${stream}")
    file(READ "${CASE}.${stream}" want)
    string(REPLACE "@PROJECT_VERSION@" "${VERSION}" want "${want}")
    string(REPLACE "@PROGRAM@" "${PROGRAM}" want "${want}")
  endif()
  if(text STREQUAL want)
    return()
  endif()
  if(want STREQUAL "")
    set(failed "${failed}${title} should be empty\n" PARENT_SCOPE)
    return()
  endif()
  # The difference, line by line, where diff is found.
  set(expected "${ACTUAL}/${name}.${stream}.expected")
  file(WRITE "${expected}" "${want}")
  file(WRITE "${ACTUAL}/${name}.${stream}" "${text}")
  set(difference "")
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u --label "${name}.${stream} (expected)"
      --label "${name}.${stream} (printed)" "${expected}" "${ACTUAL}/${name}.${stream}"
      OUTPUT_VARIABLE difference)
    set(shown ON PARENT_SCOPE)
  endif()
  set(failed "${failed}${title} differs from ${name}.${stream}:\n${difference}" PARENT_SCOPE)
endfunction()
if(NOT has_stdout)
  check(out "standard output")
endif()
check(err "standard error")

if(failed)
  file(MAKE_DIRECTORY "${ACTUAL}")
  set(left "${ACTUAL}/${name}.err")
  if(NOT has_stdout)
    file(WRITE "${ACTUAL}/${name}.out" "${out}")
    set(left "${ACTUAL}/${name}.out and ${name}.err")
  endif()
  file(WRITE "${ACTUAL}/${name}.err" "${err}")
  # The streams themselves, where no difference shows them and they are short.
  if(NOT shown)
    foreach(stream out err)
      string(LENGTH "${${stream}}" length)
      if(length GREATER 4000)
        set(${stream} "(${length} bytes)\n")
      endif()
    endforeach()
    string(APPEND failed "--- stdout:\n${out}--- stderr:\n${err}")
  endif()
  # As it stands: FATAL_ERROR would indent and rewrap it.
  message(NOTICE "${failed}--- left in ${left}")
  message(FATAL_ERROR "${name} failed")
endif()
