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

# The standard headers most sources include, compiled once per target: parsing them is most of
# a source's compile time (GoogleTest's header alone is most of a test source's lines).
option(PROJECT_PCH "Precompile the common standard headers and GoogleTest's" ON)
set(PROJECT_PCH_HEADERS <algorithm> <array> <atomic> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <functional> <memory> <mutex> <string> <utility> <vector>)

# project_precompile(<target> [headers...]): the common headers, and any others given, as the
# target's precompiled header.
function(project_precompile target)
  if(PROJECT_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

option(PROJECT_UNITY_TESTS "Compile each test executable's sources in batches" ON)
set(PROJECT_UNITY_TESTS_BATCH 8 CACHE STRING "Test sources per batch")

# project_test(<name> <dir> LIBS <libs...> [TIMEOUT <seconds>] [CHUNK <n>] [PATHS "<NAME> <value>"...]
#              [NO_STEP_CACHE]):
# one GoogleTest executable from <dir>/*.cpp and the tests of the subsystem's role sub-folders
# (<subsystem>/*/tests/*.cpp), registered with ctest on the headless backend. TIMEOUT replaces
# ctest's default for its tests (whole-program runs that write a data set first); CHUNK is how
# many tests of a suite share a process (default 6); ALONE names suites whose tests each take a
# process of their own (long games that two processors should share); WIDE is a regular
# expression of the test names that start several programs or processes at once: each of them
# holds two of ctest's processors, so that on a small machine nothing else runs beside it;
# PATHS adds defines to the target's test_paths.h.
function(project_test name dir)
  if(NOT PROJECT_TESTS)
    return()
  endif()
  cmake_parse_arguments(PT "NO_STEP_CACHE" "TIMEOUT;CHUNK;WIDE" "LIBS;PATHS;ALONE" ${ARGN})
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
  # The code under test keeps the build's optimisation; the tests' own code, mostly expanded
  # assertion macros, compiles in half the time unoptimised and runs about as fast.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # Debug information for the tests' own code is a third of their compile time; the code under
  # test keeps its own, so a sanitizer's report still names the game's lines.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-g0>)
  # The sanitizers watch the code under test (its libraries stay instrumented and the runtime is
  # linked in); instrumenting the tests' own expanded assertions would cost a third of their
  # compile time and guard only the tests.
  if(PROJECT_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=all)
  endif()
  project_precompile(${name} <filesystem> <gtest/gtest.h>)
  # A test source is mostly GoogleTest's header and its expansions: compiled in batches, each
  # batch parses the header once. Helpers in anonymous namespaces must then have names unique
  # in their binary; a file that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION.
  if(PROJECT_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${PROJECT_UNITY_TESTS_BATCH})
    # One file's type with internal linkage used as another's member is harmless in a batch.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # Where tests find the sources and the data generators: a generated header, included only by
  # the tests that need it, so that the other test objects' command lines name no absolute path
  # and the compiler cache serves them to every checkout of the tree.
  set(paths "#pragma once\n")
  foreach(def "PROJECT_SOURCE_PATH \"${PROJECT_SOURCE_DIR}\""
              "DATAKIT_QUELLATRO_EXE \"$<TARGET_FILE:datakit-quellatro>\""
              "DATAKIT_QV57_EXE \"$<TARGET_FILE:datakit-qv57>\"" ${PT_PATHS})
    string(APPEND paths "#define ${def}\n")
  endforeach()
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths/test_paths.h" CONTENT "${paths}")
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths")
  # ctest lists the tests when it starts and runs them in chunks of one suite (see
  # gtest_chunks.cmake); CHUNK 1 gives each test its own process.
  if(NOT PT_CHUNK)
    set(PT_CHUNK 6)
  endif()
  # The data-set generators' outputs are shared by the binary's processes through the build
  # folder (datakit/lib/step_cache.cpp); NO_STEP_CACHE for the tests of the generators themselves.
  set(step_cache "${PROJECT_BINARY_DIR}")
  if(PT_NO_STEP_CACHE)
    set(step_cache "")
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_ctest_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TEST_EXE [==[$<TARGET_FILE:${name}>]==])
set(TEST_NAME ${name})
set(TEST_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(TEST_TIMEOUT \"${PT_TIMEOUT}\")
set(TEST_CHUNK ${PT_CHUNK})
set(TEST_ALONE \"${PT_ALONE}\")
set(TEST_WIDE [==[${PT_WIDE}]==])
set(TEST_STEP_CACHE [==[${step_cache}]==])
set(TEST_CONFIG_HOME [==[${PROJECT_BINARY_DIR}/test-config]==])
set(TEST_CACHE_HOME [==[${PROJECT_BINARY_DIR}/test-cache]==])
set(TEST_TMP [==[${PROJECT_BINARY_DIR}/test-tmp]==])
set(TEST_CMAKE [==[${CMAKE_COMMAND}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/gtest_chunks.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# A test binary whose tests find the disk full: every call of write is wrapped and goes through
# the tests' full disk (host/tests/support/full_disk.h), which fails the writes to the files a test
# fills. The shipped programs never carry it.
function(project_full_disk target)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/host/tests/support/full_disk.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/host/tests/support/full_disk.cpp TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/host/tests/support)
    target_link_options(${target} PRIVATE -Wl,--wrap=write)
  endif()
endfunction()

# project_benchmark(<name> DIRS <dirs...> LIBS <libs...>): one Google Benchmark executable of a
# program from the *.cpp of the given bench folders and of their subsystems' role sub-folders
# (<subsystem>/*/bench/*.cpp). Speed is not a ctest gate, but the test build builds the
# executable too and ctest runs every benchmark in it once (a smoke run: the least time, a
# benchmark's own iterations and lengths cut by BENCHMARK_SMOKE, see bench_smoke.h), so that
# none stops building or running unnoticed.
function(project_benchmark name)
  if(NOT PROJECT_BENCHMARKS AND NOT PROJECT_TESTS)
    return()
  endif()
  cmake_parse_arguments(PB "" "" "DIRS;LIBS" ${ARGN})
  set(patterns)
  foreach(dir ${PB_DIRS})
    get_filename_component(subsystem ${dir} DIRECTORY)
    list(APPEND patterns ${dir}/*.cpp)
    if(subsystem)
      list(APPEND patterns ${subsystem}/*/bench/*.cpp)
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  list(REMOVE_DUPLICATES srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${PB_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host/bench)
  if(PROJECT_TESTS)
    # Like the tests: the headless backend, settings and temporary files in the build folder.
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.000001
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # A benchmark that cannot set itself up reports an error but leaves the exit status alone.
    set_tests_properties(${name}_smoke PROPERTIES LABELS benchmark_smoke TIMEOUT 600
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" ENVIRONMENT
      "HOST_BACKEND=headless;BENCHMARK_SMOKE=1;DATAKIT_STEP_CACHE=${PROJECT_BINARY_DIR};XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config;XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache;TMPDIR=${PROJECT_BINARY_DIR}/test-tmp")
  endif()
endfunction()
