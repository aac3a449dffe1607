# Writes the manual page from the game's own --help, so that the page lists exactly the flags
# and exit statuses the binary has: the options and statuses become roff, set into the
# template's @OPTIONS@ and @EXIT_STATUS@. A line of --help that fits neither form stops the
# build, naming it, so a change of its layout cannot drop text from the page unseen.
#   cmake -DBRIMVAULT=EXE -DTEMPLATE=brimvault.6.in -DOUT=FILE -DDATE=YYYY-MM-DD -DVERSION=V -P ManPage.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${BRIMVAULT} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BRIMVAULT} --help exited ${status}")
endif()

# Text as roff shows it: backslashes and dashes escaped, and no line may start as a request.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(options "")
set(statuses "")
set(part options)
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(n 0)
foreach(line IN LISTS lines)
  math(EXPR n "${n} + 1")
  if(line STREQUAL "" OR line MATCHES "^usage: ")
    continue()
  elseif(line STREQUAL "exit status:")
    set(part statuses)
  elseif(part STREQUAL "options" AND line MATCHES "^  (--[a-z-]+)( ([^ ]+))?  +(.*)$")
    roff(flag "${CMAKE_MATCH_1}")
    roff(value "${CMAKE_MATCH_3}")
    roff(text "${CMAKE_MATCH_4}")
    string(APPEND options ".TP\n\\fB${flag}\\fR")
    if(NOT value STREQUAL "")
      string(APPEND options " \\fI${value}\\fR")
    endif()
    string(APPEND options "\n${text}\n")
  elseif(part STREQUAL "statuses" AND line MATCHES "^  ([0-9]+)  (.*)$")
    roff(text "${CMAKE_MATCH_2}")
    string(APPEND statuses ".TP\n.B ${CMAKE_MATCH_1}\n${text}\n")
  elseif(line MATCHES "^    +([^ ].*)$")
    # The rest of the entry above, on a line of its own.
    roff(text "${CMAKE_MATCH_1}")
    string(APPEND ${part} "${text}\n")
  else()
    message(FATAL_ERROR "${BRIMVAULT} --help, line ${n}: not an option, an exit status or the rest of one: '${line}'")
  endif()
endforeach()
if(options STREQUAL "" OR statuses STREQUAL "")
  message(FATAL_ERROR "${BRIMVAULT} --help: no options or no exit statuses found")
endif()

set(OPTIONS "${options}")
set(EXIT_STATUS "${statuses}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
