# Shared build helpers. Sources are gathered by folder so that a new file needs no edit here.

# project_sources(<out-var> <dir>...): every .cpp in the given folders and in their role
# sub-folders one level down (a subsystem may group its files, e.g. platform/display/), leaving
# out tests/ and bench/ folders.
function(project_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/*.cpp)
    list(FILTER found EXCLUDE REGEX "/(tests|bench)/[^/]*$")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# project_test(<name> <dir> LIBS <libs...> [TIMEOUT <seconds>]): one GoogleTest executable from
# <dir>/*.cpp and the tests of the subsystem's role sub-folders (<subsystem>/*/tests/*.cpp),
# registered with ctest on the headless backend. TIMEOUT replaces ctest's default for its tests
# (whole-program runs that write a data set first).
function(project_test name dir)
  if(NOT PROJECT_TESTS)
    return()
  endif()
  cmake_parse_arguments(PT "" "TIMEOUT" "LIBS" ${ARGN})
  get_filename_component(subsystem ${dir} DIRECTORY)
  set(patterns ${dir}/*.cpp)
  if(subsystem)
    list(APPEND patterns ${subsystem}/*/tests/*.cpp)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  list(REMOVE_DUPLICATES srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${PT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Where tests find the sources and the data generators.
  target_compile_definitions(${name} PRIVATE
    PROJECT_SOURCE_PATH="${PROJECT_SOURCE_DIR}"
    DATAKIT_QUELLATRO_EXE="$<TARGET_FILE:datakit-quellatro>"
    DATAKIT_QV57_EXE="$<TARGET_FILE:datakit-qv57>")
  set(properties ENVIRONMENT "HOST_BACKEND=headless" LABELS "${name}")
  if(PT_TIMEOUT)
    list(APPEND properties TIMEOUT ${PT_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()

# project_benchmark(<name> <dir> LIBS <libs...>): a Google Benchmark executable from <dir>/*.cpp
# and the benchmarks of the subsystem's role sub-folders (<subsystem>/*/bench/*.cpp), not a ctest
# gate.
function(project_benchmark name dir)
  if(NOT PROJECT_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(PB "" "" "LIBS" ${ARGN})
  get_filename_component(subsystem ${dir} DIRECTORY)
  set(patterns ${dir}/*.cpp)
  if(subsystem)
    list(APPEND patterns ${subsystem}/*/bench/*.cpp)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  list(REMOVE_DUPLICATES srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${PB_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
