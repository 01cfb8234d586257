# The Windows executable's resource (zirazez.rc.in beside this file): the icon and the version
# information, configured from the values given, and compiled into the target by windres.
#
#   zirazez_version_resource(TARGET target FILE_NAME name.exe PRODUCT_NAME name TITLE title
#                            VERSION a.b.c.d)
#
# The program's is configured from the project's name and version (app/CMakeLists.txt); a test
# of the reader gives values of its own (tests/desktop/windows). The copyright is the one the
# About window shows and packaging/copyright states.
enable_language(RC)

set(ZIRAZEZ_COPYRIGHT "Copyright (C) 2026 The Zirazez authors")

function(zirazez_version_resource)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;FILE_NAME;PRODUCT_NAME;TITLE;VERSION" "")
    if(NOT arg_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "zirazez_version_resource: VERSION \"${arg_VERSION}\" is not four "
            "numbers")
    endif()
    foreach(value PRODUCT_NAME TITLE FILE_NAME)
        # A string in the resource ends at a double quote; none of the values has one.
        if(arg_${value} MATCHES "[\"\\\\]")
            message(FATAL_ERROR "zirazez_version_resource: ${value} holds a quote or backslash")
        endif()
    endforeach()
    set(ZIRAZEZ_RC_ICON ${ZIRAZEZ_VERSION_RESOURCE_DIR}/zirazez.ico)
    set(ZIRAZEZ_RC_PRODUCT_NAME ${arg_PRODUCT_NAME})
    set(ZIRAZEZ_RC_TITLE ${arg_TITLE})
    set(ZIRAZEZ_RC_VERSION ${arg_VERSION})
    string(REPLACE "." "," ZIRAZEZ_RC_VERSION_COMMAS ${arg_VERSION})
    set(ZIRAZEZ_RC_FILE_NAME ${arg_FILE_NAME})
    get_filename_component(ZIRAZEZ_RC_INTERNAL_NAME ${arg_FILE_NAME} NAME_WE)
    set(ZIRAZEZ_RC_COPYRIGHT ${ZIRAZEZ_COPYRIGHT})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.rc)
    configure_file(${ZIRAZEZ_VERSION_RESOURCE_DIR}/zirazez.rc.in ${rc} @ONLY)
    target_sources(${arg_TARGET} PRIVATE ${rc})
    # windres reads the icon when it compiles the resource.
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${ZIRAZEZ_RC_ICON})
endfunction()
set(ZIRAZEZ_VERSION_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
