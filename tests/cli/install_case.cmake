# Installs the build into a fresh prefix and runs the installed log on the
# installed demo, as a user of the package would.
#   -DBUILD=dir      the build folder
#   -DPREFIX=dir     the prefix, made anew and removed when all is well
#   -DVERSION=x.y.z  what --version must say
#   -DVIEWER=ON|OFF  whether the viewer is built, -DMAN=ON|OFF the man pages
#   -DRASTER=file    a GeoTIFF to read through the installed GDAL module
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(failed "")
set(doc share/doc/virtual-borehole)
set(programs virtual-borehole-log)
if(VIEWER)
  list(APPEND programs virtual-borehole)
endif()
set(files ${doc}/README.md ${doc}/examples/demo.prj ${doc}/examples/grids/granite.grd
  ${doc}/examples/wells.csv)
foreach(program IN LISTS programs)
  list(APPEND files bin/${program})
  if(MAN)
    list(APPEND files share/man/man1/${program}.1)
  endif()
  execute_process(COMMAND ${PREFIX}/bin/${program} --version
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
    string(APPEND failed "${program} --version: status ${rc}, '${out}${err}'\n")
  endif()
endforeach()
foreach(file IN LISTS files)
  if(NOT EXISTS ${PREFIX}/${file})
    string(APPEND failed "not installed: ${file}\n")
  endif()
endforeach()

# The demo's own location, (260, 190): column 3 of 6 over 0...500, row 2 of
# 5 over 0...400, node 2 * 6 + 3; topsoil.grd holds 117.12 there.
function(run_log want)
  execute_process(COMMAND ${PREFIX}/bin/virtual-borehole-log ${ARGN}
    WORKING_DIRECTORY ${PREFIX}/${doc}/examples
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${want}")
    set(failed "${failed}virtual-borehole-log ${ARGN}: status ${rc}, output:\n${out}${err}\n"
      PARENT_SCOPE)
  endif()
endfunction()
run_log("^location X 260, Y 190: column 3, row 2, node 15\n[^\n]*\n    0  Topsoil    117\\.12 "
  demo.prj)
run_log("\n260,190,3,2,15,0,Topsoil,117\\.12,[^\n]*,W1,0\n" demo.prj --locations wells.csv
  --format csv)

# A raster, through the GDAL module installed beside the programs.
if(RASTER)
  file(COPY ${RASTER} DESTINATION ${PREFIX}/${doc}/examples)
  file(WRITE ${PREFIX}/${doc}/examples/raster.prj "1\n1 geotiff.tif Tiff (1,2,3)\n1250\n2150\n1\n")
  run_log("\n1250,2150,3,1,7,0,Tiff,23.8," raster.prj --format csv)
endif()

if(failed)
  message(FATAL_ERROR "${failed}(installed in ${PREFIX})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
