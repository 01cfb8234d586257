# Runs PROGRAM with the arguments ARGUMENTS (separated by "|") on the X11 platform, with
# DISPLAY set to DISPLAY_VALUE (unset when empty), no Wayland display and, where LOCALE is not
# empty, LC_ALL set to it, and checks that it exits with STATUS, that what it wrote to the
# stream STREAM (stdout or stderr) matches the regular expression EXPECTED as a whole, and that
# it wrote nothing to the other stream. A Windows program runs under EMULATOR (Wine), whose X
# display is DISPLAY_VALUE, on Windows' own platform.
#   cmake -DPROGRAM=... -DARGUMENTS=... -DDISPLAY_VALUE=... [-DLOCALE=...] [-DEMULATOR=...]
#         -DSTATUS=... -DSTREAM=... -DEXPECTED=... -P RunProgram.cmake
cmake_minimum_required(VERSION 3.20)
foreach(variable PROGRAM STATUS STREAM EXPECTED)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "RunProgram.cmake: ${variable} is not set")
    endif()
endforeach()

set(environment --unset=WAYLAND_DISPLAY --unset=XDG_SESSION_TYPE)
if("${EMULATOR}" STREQUAL "")
    list(APPEND environment QT_QPA_PLATFORM=xcb)
else()
    list(APPEND environment --unset=QT_QPA_PLATFORM)
endif()
if(NOT "${LOCALE}" STREQUAL "")
    list(APPEND environment LC_ALL=${LOCALE})
endif()
if(DISPLAY_VALUE STREQUAL "")
    list(APPEND environment --unset=DISPLAY)
else()
    list(APPEND environment DISPLAY=${DISPLAY_VALUE})
endif()

string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment} ${EMULATOR} ${PROGRAM} ${arguments}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE written_stdout
    ERROR_VARIABLE written_stderr
    TIMEOUT 30)

set(written "${written_${STREAM}}")
if(STREAM STREQUAL "stdout")
    set(silent stderr)
else()
    set(silent stdout)
endif()
set(other "${written_${silent}}")
set(failures "")
if(NOT status STREQUAL "${STATUS}")
    string(APPEND failures "exit status \"${status}\", expected ${STATUS}\n")
endif()
if(NOT "${written}" MATCHES "^${EXPECTED}$")
    string(APPEND failures "${STREAM} was:\n${written}\nexpected a match of:\n${EXPECTED}\n")
endif()
if(NOT "${other}" STREQUAL "")
    string(APPEND failures "${silent} was not empty:\n${other}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
