# cpack -G DEB: the package holds the installed files under /usr and depends on runtime packages
# only: the ones the binaries link, the ones they load at run time, and no development package.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK cpack HINTS ${cmake_bin} REQUIRED)
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}\n${out}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -f failed")
endif()
message(STATUS "Depends: ${depends}")
foreach(package libqt6widgets6 libqt6sql6 libqt6sql6-ibase libfbclient2 firebird3.0-server-core libsane1
        libcrypt1 qt6-translations-l10n fonts-dejavu-core)
  if(NOT depends MATCHES "(^|, )${package}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${package}: ${depends}")
  endif()
endforeach()
if(depends MATCHES "-dev( |,|$)")
  message(FATAL_ERROR "Depends names a development package: ${depends}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents)
foreach(file ./usr/bin/lavinta ./usr/bin/lavinta-seed ./usr/share/applications/lavinta.desktop
        ./usr/share/icons/hicolor/scalable/apps/lavinta.svg ./usr/share/doc/lavinta/copyright
        ./usr/share/doc/lavinta/changelog.gz ./usr/share/man/man1/lavinta.1.gz
        ./usr/share/man/man1/lavinta-seed.1.gz ./usr/share/metainfo/tr.com.lavinta.lavinta.metainfo.xml)
  string(FIND "${contents}" " ${file}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
  endif()
endforeach()
