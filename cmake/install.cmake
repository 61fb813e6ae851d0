# What `cmake --install` puts in place, and the Debian package `cpack -G DEB`
# makes of it: both programs, a man page for each, the README and the
# examples.
include(GNUInstallDirs)

install(TARGETS virtual-borehole-log RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(borehole_programs virtual-borehole-log)
if(TARGET virtual-borehole)
  install(TARGETS virtual-borehole RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND borehole_programs virtual-borehole)
endif()
if(TARGET borehole_gdal)
  install(TARGETS borehole_gdal LIBRARY DESTINATION ${BOREHOLE_MODULE_DIR})
endif()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Man pages from each program's --help and --version, with the sections
# --help has no room for in man/PROGRAM.h2m.
find_program(BOREHOLE_HELP2MAN help2man)
if(BOREHOLE_HELP2MAN)
  set(summary_virtual-borehole "show the column of a stack of gridded surfaces in a window")
  set(summary_virtual-borehole-log
    "print the column of a stack of gridded surfaces at map locations")
  set(pages)
  foreach(program IN LISTS borehole_programs)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
    set(include ${CMAKE_CURRENT_SOURCE_DIR}/man/${program}.h2m)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND ${BOREHOLE_HELP2MAN} --no-info
        "--name=${summary_${program}}" --include=${include} --output=${page}
        $<TARGET_FILE:${program}>
      DEPENDS ${program} ${include}
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(man-pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: the man pages are not built or installed")
endif()

set(CPACK_PACKAGE_NAME virtual-borehole)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "column of a stack of gridded surfaces at map locations, in a window or as text")
set(CPACK_PACKAGE_DESCRIPTION
  "virtual-borehole reads a project file that lists gridded surfaces and shows the column they make at a map location; virtual-borehole-log prints that column at one or many locations as a table, CSV, JSON or SVG.")
set(CPACK_PACKAGE_CONTACT "virtual-borehole maintainers <maintainers@virtual-borehole.invalid>")
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The dependencies are the libraries the binaries link, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
