# Runs PROGRAM on the X11 platform with DISPLAY set to DISPLAY_VALUE (unset when empty), no
# Wayland display and, where LOCALE is given, LC_ALL set to it, and checks that it exits with status 1 after writing one line to stderr,
# which the regular expression EXPECTED matches as a whole, and nothing to stdout.
#   cmake -DPROGRAM=... -DDISPLAY_VALUE=... -DEXPECTED=... [-DLOCALE=...] -P NoDisplay.cmake
foreach(variable PROGRAM EXPECTED)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "NoDisplay.cmake: ${variable} is not set")
    endif()
endforeach()

set(environment --unset=WAYLAND_DISPLAY --unset=XDG_SESSION_TYPE QT_QPA_PLATFORM=xcb)
if(DEFINED LOCALE)
    list(APPEND environment LC_ALL=${LOCALE})
endif()
if(DISPLAY_VALUE STREQUAL "")
    list(APPEND environment --unset=DISPLAY)
else()
    list(APPEND environment DISPLAY=${DISPLAY_VALUE})
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 30)

set(failures "")
if(NOT status STREQUAL "1")
    string(APPEND failures "exit status \"${status}\", expected 1\n")
endif()
string(REGEX MATCH "^[^\n]*\n$" one_line "${err}")
string(REGEX REPLACE "\n$" "" line "${err}")
if(NOT one_line OR NOT line MATCHES "^${EXPECTED}$")
    string(APPEND failures "stderr was:\n${err}\nexpected one line matching:\n${EXPECTED}\n")
endif()
if(NOT out STREQUAL "")
    string(APPEND failures "stdout was not empty:\n${out}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
