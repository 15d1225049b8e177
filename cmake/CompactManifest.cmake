# Writes the manifest that the resource script stores: res/setup.manifest
# with the version of res/Version.h filled in, without its comments and
# indentation, which Windows does not read and setup.exe would carry (about
# 300 bytes). Runs at configure time; a change to either file configures anew.
function(setup_compact_manifest source version_header output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}" "${version_header}")
  foreach(part MAJOR MINOR BUILD REVISION)
    file(STRINGS "${version_header}" line REGEX "^#define SETUP_VER_${part} [0-9]+$")
    if(NOT line)
      message(FATAL_ERROR "${version_header} defines no SETUP_VER_${part}")
    endif()
    string(REGEX REPLACE ".* " "" number "${line}")
    list(APPEND numbers ${number})
  endforeach()
  list(JOIN numbers "." SETUP_VERSION)

  file(READ "${source}" xml)
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" xml "${xml}")
  string(REGEX REPLACE "[ \t\r\n]+" " " xml "${xml}")
  string(REGEX REPLACE "> <" "><" xml "${xml}")
  string(REGEX REPLACE " (/?>)" "\\1" xml "${xml}")
  string(STRIP "${xml}" xml)
  # Written only when it changes, so that the resources are not built anew.
  file(CONFIGURE OUTPUT "${output}" CONTENT "${xml}" @ONLY NEWLINE_STYLE UNIX)
endfunction()
