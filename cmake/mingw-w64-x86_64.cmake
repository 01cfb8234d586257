# CMake toolchain for 64-bit Windows programs cross-built on Debian with mingw-w64's GCC
# (g++-mingw-w64-x86-64-posix). The posix flavour of the compiler is the one whose C++ library
# has std::thread and std::mutex; its programs link winpthreads.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
#
# Libraries, headers and CMake packages are looked up under mingw-w64's own tree only, so that
# nothing built for Linux is taken by mistake; programs (the build's tools) come from the
# host. A package built with this toolchain elsewhere is named by its <Package>_DIR, or its
# prefix is added to CMAKE_FIND_ROOT_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZIRAZEZ_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZIRAZEZ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIRAZEZ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIRAZEZ_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ZIRAZEZ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
