# Runs one end-to-end script against the game, headless, in a fresh user folder, and checks
# what the script's comment lines expect:
#   # args: FLAGS...                       more command-line flags (a seed, an ads mode)
#   # expect KEY.FIELD = VALUE             a value of the state dump written at the end
#   # expect-log TEXT                      a line of the run's log contains TEXT
#   # expect-no-log TEXT                   no line of it does
#   # expect-after-restart KEY.FIELD = VALUE   the same on a second run of the same user folder
#                                          (a short one, no script): what was saved
# Called as: cmake -DBRIMVAULT=exe -DSCRIPT=file -DWORK=dir -P RunScript.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BRIMVAULT SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScript.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(args)
set(expects)
set(logs)
set(nologs)
set(restarts)
file(STRINGS "${SCRIPT}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^# args: (.*)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND args ${more})
  elseif(line MATCHES "^# expect ([^ ]+) = (.*)$")
    list(APPEND expects "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  elseif(line MATCHES "^# expect-after-restart ([^ ]+) = (.*)$")
    list(APPEND restarts "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  elseif(line MATCHES "^# expect-log (.*)$")
    list(APPEND logs "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-no-log (.*)$")
    list(APPEND nologs "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A smaller screen than a phone's: the same canvas, a quarter of the pixels to draw.
set(common --headless --screen 540x960 --data-dir "${WORK}/user")

function(run_game dump)
  execute_process(COMMAND "${BRIMVAULT}" ${common} --dump-state "${dump}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 900)
  file(WRITE "${dump}.out" "${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "brimvault ${ARGN} ended with ${rc}:\n${out}${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

function(check_dump dump checks what)
  file(READ "${dump}" state)
  foreach(check IN LISTS checks)
    string(FIND "${check}" "=" eq)
    string(SUBSTRING "${check}" 0 ${eq} path)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${check}" ${from} -1 want)
    string(REPLACE "." ";" keys "${path}")
    string(JSON got ERROR_VARIABLE problem GET "${state}" ${keys})
    if(problem)
      message(FATAL_ERROR "${what}: ${path} is not in the state dump (${problem})")
    endif()
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "${what}: ${path} is ${got}, expected ${want}")
    endif()
    message(STATUS "${what}: ${path} = ${got}")
  endforeach()
endfunction()

run_game("${WORK}/dump.json" --script "${SCRIPT}" ${args})
check_dump("${WORK}/dump.json" "${expects}" "end of script")
foreach(text IN LISTS logs)
  string(FIND "${run_output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log has no line with \"${text}\"; see ${WORK}/dump.json.out")
  endif()
  message(STATUS "log: ${text}")
endforeach()
foreach(text IN LISTS nologs)
  string(FIND "${run_output}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the log has a line with \"${text}\"; see ${WORK}/dump.json.out")
  endif()
endforeach()

if(restarts)
  # Past the boot scene and the main scene's start-up, which reads the saved keys.
  run_game("${WORK}/restart.json" --seconds 2.5)
  check_dump("${WORK}/restart.json" "${restarts}" "after a restart")
endif()
