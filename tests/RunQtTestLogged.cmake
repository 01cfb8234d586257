# Runs the Qt Test program PROGRAM of a cross build through EMULATOR (Wine) on a terminal of its
# own, with its log written to the file LOG, prints the log, and fails where the program fails or
# its log has no totals.
#
# Wine gives a program a console only when it starts on a terminal, and Qt on Windows writes its
# messages to a console when there is one and to the debugger otherwise: under ctest's pipes a
# test's messages, and those of the programs it starts (a child that stops with qFatal), would
# reach no one, where under ctest on Windows the console is inherited. So the program runs on a
# pseudo-terminal (util-linux's script), whose output, a console's drawing, is dropped; its log
# goes to a file. Wine resolves the absolute path of the build tree on its drive Z:, the Unix
# root.
#   cmake -DEMULATOR=... -DPROGRAM=... -DLOG=... -P RunQtTestLogged.cmake
cmake_minimum_required(VERSION 3.20)
foreach(variable EMULATOR PROGRAM LOG)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "RunQtTestLogged.cmake: ${variable} is not set")
    endif()
endforeach()
find_program(SCRIPT script REQUIRED)

file(REMOVE ${LOG})
set(command "'${EMULATOR}' '${PROGRAM}' -o '${LOG},txt'")
execute_process(COMMAND ${SCRIPT} -qec "${command}" /dev/null
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT EXISTS ${LOG})
    message(FATAL_ERROR "${PROGRAM} wrote no log (exit status ${status})")
endif()
file(READ ${LOG} log)
message("${log}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (exit status ${status})")
endif()
if(NOT log MATCHES "\nTotals: [0-9]+ passed, 0 failed")
    message(FATAL_ERROR "${PROGRAM} reported no totals")
endif()
