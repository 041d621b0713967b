# Debian's own build flags, with every hardening feature (dpkg-buildflags,
# hardening=+all): fortified functions, the stack protector, full RELRO with
# immediate binding, and a position-independent program. They come before the
# build type's flags, so -O0 of a debug build or -O3 of a release still hold.
option(TOVRANDEL_DEBIAN_BUILD_FLAGS "Build with the flags of dpkg-buildflags (hardening=+all)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
# Whether the program gets every hardening feature, so the package's checks
# of them apply.
set(TOVRANDEL_HARDENED OFF)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# The sanitizers and the fuzzer bring run-time checks of their own that
# fortified functions would only get in the way of.
if(TOVRANDEL_DEBIAN_BUILD_FLAGS AND DPKG_BUILDFLAGS AND NOT TOVRANDEL_SANITIZE
   AND NOT TOVRANDEL_FUZZ)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # dpkg-buildflags maps the folder it runs in to "." in debug info.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # At level 2 the compiler proves every fortifiable call of ours in bounds
  # and leaves it unchecked; level 3 (glibc 2.33, GCC 12) also checks the
  # calls whose buffer sizes are known only at run time.
  string(REPLACE "-D_FORTIFY_SOURCE=2" "-D_FORTIFY_SOURCE=3" debian_CPPFLAGS "${debian_CPPFLAGS}")
  # _FORTIFY_SOURCE needs the optimiser and warns without it.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(debian_CPPFLAGS "")
  else()
    set(TOVRANDEL_HARDENED ON)
  endif()
  string(PREPEND CMAKE_CXX_FLAGS "${debian_CPPFLAGS} ${debian_CXXFLAGS} ")
  foreach(kind EXE SHARED MODULE)
    string(PREPEND CMAKE_${kind}_LINKER_FLAGS "${debian_LDFLAGS} ")
  endforeach()
  message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} | ${debian_LDFLAGS}")
endif()
