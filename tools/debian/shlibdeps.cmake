# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged install tree: the libraries the
# package's programs and libraries link, as dpkg-shlibdeps names their packages, follow the
# package's own Depends, as CPack's own scan puts them.
#
# CPack's own scan (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) starts `file` through `cmake -E env` once
# for every installed file to find the ELF ones; with the thousands of example and help files
# that took minutes. The ELF header tells the same from the file's first bytes, read here.
set(kel_root "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE kel_files LIST_DIRECTORIES false RELATIVE "${kel_root}" "${kel_root}/*")
set(kel_elf)
foreach(kel_f IN LISTS kel_files)
  if(IS_SYMLINK "${kel_root}/${kel_f}")
    continue()  # bin/kelvanto40 points at the program, which is scanned itself
  endif()
  # "\x7fELF", then at offset 16 the little-endian object type: 2 an executable, 3 a shared
  # object or position-independent executable. Relocatable objects link nothing.
  file(READ "${kel_root}/${kel_f}" kel_head LIMIT 18 HEX)
  if(kel_head MATCHES "^7f454c46" AND kel_head MATCHES "(0200|0300)$")
    list(APPEND kel_elf "./${kel_f}")
  endif()
endforeach()
if(NOT kel_elf)
  message(FATAL_ERROR "shlibdeps.cmake: no program in the staged tree ${kel_root}")
endif()

find_program(kel_shlibdeps dpkg-shlibdeps)
if(NOT kel_shlibdeps)
  message(FATAL_ERROR "shlibdeps.cmake: dpkg-shlibdeps is needed to name the libraries the package depends on (apt-get install dpkg-dev)")
endif()
# dpkg-shlibdeps wants a debian/control beside the tree, and DEBIAN/ to resolve $ORIGIN; neither
# may stay in the package.
file(MAKE_DIRECTORY "${kel_root}/debian" "${kel_root}/DEBIAN")
file(WRITE "${kel_root}/debian/control" "")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${kel_shlibdeps} --ignore-missing-info -O ${kel_elf}
  WORKING_DIRECTORY "${kel_root}"
  OUTPUT_VARIABLE kel_out ERROR_VARIABLE kel_err RESULT_VARIABLE kel_rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${kel_root}/debian" "${kel_root}/DEBIAN")
if(NOT kel_rc EQUAL 0 OR NOT kel_out MATCHES "shlibs:Depends=")
  message(FATAL_ERROR "shlibdeps.cmake: dpkg-shlibdeps failed on ${kel_elf}:\n${kel_err}")
endif()
string(REGEX REPLACE "^.*shlibs:Depends=" "" kel_auto "${kel_out}")
message(STATUS "Libraries of ${kel_elf}: ${kel_auto}")
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${kel_auto}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${kel_auto}")
endif()
