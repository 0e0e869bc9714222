# cmake --install into a scratch prefix: the program, the tool, the desktop entry and the icon are in
# place, the entry is valid and names what was installed, and the installed tool runs from there.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

include(GNUInstallDirs)
set(entry ${prefix}/${CMAKE_INSTALL_DATADIR}/applications/lavinta.desktop)
foreach(file ${CMAKE_INSTALL_BINDIR}/lavinta ${CMAKE_INSTALL_BINDIR}/lavinta-seed
        ${CMAKE_INSTALL_DATADIR}/applications/lavinta.desktop
        ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/lavinta.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(program lavinta lavinta-seed)
  file(GET_RUNTIME_DEPENDENCIES RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved
       EXECUTABLES ${prefix}/${CMAKE_INSTALL_BINDIR}/${program})
  if(unresolved)
    message(FATAL_ERROR "${program} needs libraries that are not found: ${unresolved}")
  endif()
endforeach()

file(READ ${entry} text)
foreach(line "Exec=lavinta" "Icon=lavinta" "Type=Application" "Name=Lavinta Güzellik Merkezi")
  string(FIND "${text}" "\n${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${text}")
  endif()
endforeach()
if(NOT text MATCHES "\nCategories=([^\n]*;)?Office;")
  message(FATAL_ERROR "the desktop entry is not in the Office category:\n${text}")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}")
  endif()
endif()

# The icon is an SVG document of its own and the installed tool starts from the prefix.
file(READ ${prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/lavinta.svg icon)
if(NOT icon MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"" OR NOT icon MATCHES "</svg>")
  message(FATAL_ERROR "the icon is not an SVG document")
endif()
execute_process(COMMAND ${prefix}/${CMAKE_INSTALL_BINDIR}/lavinta-seed --help RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--database")
  message(FATAL_ERROR "the installed lavinta-seed does not run (${rc}):\n${out}${err}")
endif()
