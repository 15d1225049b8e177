# Cross-compiles for 32-bit Windows with clang and lld against mingw-w64's
# headers and libraries, the same ones the gcc build uses. The C++ library is
# the posix thread-model libstdc++, because GoogleTest needs std::mutex; the
# resource script goes through llvm-rc.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(SETUP_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSROOT /usr/${SETUP_TRIPLE})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${SETUP_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${SETUP_TRIPLE})
set(CMAKE_RC_COMPILER llvm-rc)
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib CACHE FILEPATH "")
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/llvm-rc-object.cmake)

# The folder of the posix thread-model gcc's libgcc and libstdc++.
execute_process(COMMAND ${SETUP_TRIPLE}-gcc-posix -print-libgcc-file-name
  OUTPUT_VARIABLE SETUP_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(SETUP_GCC_DIR "${SETUP_LIBGCC}" DIRECTORY)

set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
  ${SETUP_GCC_DIR}/include/c++
  ${SETUP_GCC_DIR}/include/c++/${SETUP_TRIPLE}
  ${SETUP_GCC_DIR}/include/c++/backward)
# libstdc++ of that thread model calls winpthreads, which gcc's driver adds
# by itself and clang's does not.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${SETUP_GCC_DIR} -lpthread")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${SETUP_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
