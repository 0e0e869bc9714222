# A scratch project that adds its test folders as tests/CMakeLists.txt does: configured once with
# folder a, then folder b is created and only built, never configured by hand; ctest must list b.
file(REMOVE_RECURSE ${WORK_DIR})
set(src ${WORK_DIR}/src)
set(bin ${WORK_DIR}/build)
file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(probe NONE)\n"
                                 "include(${SOURCE_DIR}/cmake/LavTarget.cmake)\nenable_testing()\n"
                                 "lav_add_subfolders()\n")
file(WRITE ${src}/a/CMakeLists.txt "add_test(NAME probe_a COMMAND \${CMAKE_COMMAND} -E true)\n")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
find_program(CTEST ctest HINTS ${cmake_bin} REQUIRED)
run(${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR})
run(${CMAKE_COMMAND} --build ${bin})
run(${CTEST} --test-dir ${bin} -N)
if(NOT out MATCHES "probe_a" OR out MATCHES "probe_b")
  message(FATAL_ERROR "after the first configure:\n${out}")
endif()

file(WRITE ${src}/b/CMakeLists.txt "add_test(NAME probe_b COMMAND \${CMAKE_COMMAND} -E true)\n")
run(${CMAKE_COMMAND} --build ${bin})
run(${CTEST} --test-dir ${bin} -N)
if(NOT out MATCHES "probe_a" OR NOT out MATCHES "probe_b")
  message(FATAL_ERROR "the new folder b was not picked up by the build:\n${out}")
endif()
