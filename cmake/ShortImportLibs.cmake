# setup_short_import_libs(FOLDER LIBRARY ...): import libraries of the short
# form, as Visual C++ and llvm-dlltool write them, in FOLDER, one for each of
# mingw-w64's import libraries named, with the same functions. lld keeps
# every function's jump stub of mingw-w64's own import libraries, whose
# sections it never drops (it drops only COMDAT sections, as link.exe does);
# from a short import library it makes a stub only for a function that is
# called through one. Made when the build is configured.
function(setup_short_import_libs folder)
  find_program(SETUP_LLVM_DLLTOOL llvm-dlltool REQUIRED)
  find_program(SETUP_LLVM_NM llvm-nm REQUIRED)
  file(MAKE_DIRECTORY ${folder})
  foreach(library ${ARGN})
    find_library(SETUP_IMPORT_LIB_${library} ${library} REQUIRED)
    # The functions are the library's __imp__ symbols, with their stdcall
    # decoration, which the import names drop (-k).
    execute_process(COMMAND ${SETUP_LLVM_NM} -g ${SETUP_IMPORT_LIB_${library}}
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "__imp__[^\n]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "^__imp__" "")
    list(REMOVE_DUPLICATES imports)
    list(SORT imports)
    string(TOUPPER ${library} dll)
    list(JOIN imports "\n" exports)
    file(WRITE ${folder}/${library}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${SETUP_LLVM_DLLTOOL} -m i386 -k -d ${folder}/${library}.def -l ${folder}/lib${library}.a
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endfunction()
