# Compiler warnings for the program's own code: every warning is an error.
function(lav_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# One static library per source folder; sources are the folder's .cpp files.
function(lav_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  lav_warnings(${name})
endfunction()

# A QtTest executable registered with CTest; runs offscreen.
function(lav_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test lavtestsupport ${ARG_DEPENDS})
  lav_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 ${LAV_SANITIZER_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  if(ARG_LABEL)
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
  endif()
endfunction()

# Adds every direct subfolder of the current source folder that holds a CMakeLists.txt. The glob is
# checked again at every build, so a new folder is built and tested by an existing build directory
# without a manual re-configure.
function(lav_add_subfolders)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Runs an existing test once more per screen size ("1366x768"), on an offscreen screen of that size
# (a configuration file of the offscreen platform each, with window frames), so that screen tests
# see the monitors the centres have. The runs are named test@size.
function(lav_test_at_sizes name)
  foreach(size ${ARGN})
    string(REPLACE "x" ";" wh ${size})
    list(GET wh 0 width)
    list(GET wh 1 height)
    set(config ${PROJECT_BINARY_DIR}/offscreen-${size}.json)
    file(WRITE ${config}
         "{ \"windowFrameMargins\": true, \"screens\": [ { \"name\": \"screen-${size}\", \"x\": 0, \"y\": 0, "
         "\"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n")
    add_test(NAME ${name}@${size} COMMAND ${name})
    get_test_property(${name} LABELS labels)
    set(env QT_QPA_PLATFORM=offscreen:configfile=${config} LANG=C.UTF-8 ${LAV_SANITIZER_ENV})
    set_tests_properties(${name}@${size} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
    if(labels)
      set_tests_properties(${name}@${size} PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()
