# Loaded after CMake's own rules. lld takes no .res file out of the archive
# that CMake's MinGW rules hand it the objects in, so llvm-rc's output is
# turned into a COFF object, as the SDK's cvtres does for its linker.
if(CMAKE_RC_COMPILE_OBJECT MATCHES "/fo <OBJECT> <OBJECT>\\.pp$")
  string(REPLACE "/fo <OBJECT> <OBJECT>.pp" "/fo <OBJECT>.res <OBJECT>.pp"
    CMAKE_RC_COMPILE_OBJECT "${CMAKE_RC_COMPILE_OBJECT}")
  list(APPEND CMAKE_RC_COMPILE_OBJECT "llvm-cvtres /machine:x86 /out:<OBJECT> <OBJECT>.res")
endif()
