# Project-wide compile settings and helpers shared by every deliverable.

# The system's texts are Windows-1252 byte strings; sources are UTF-8.
set(SUITE_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP1252)
set(SUITE_WARNING_FLAGS -Wall -Wextra -Wpedantic)
if(SUITE_WERROR)
  list(APPEND SUITE_WARNING_FLAGS -Werror)
endif()

set(SUITE_SANITIZER_FLAGS "")
if(SUITE_SANITIZERS)
  set(SUITE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${SUITE_SANITIZER_FLAGS})
  add_link_options(${SUITE_SANITIZER_FLAGS})
endif()

# suite_settings(target): charset and warnings for one of our own targets.
function(suite_settings target)
  target_compile_options(${target} PRIVATE ${SUITE_CHARSET_FLAGS} ${SUITE_WARNING_FLAGS})
endfunction()

# suite_library(name SOURCES ... [LINK ...] [INCLUDE ...]): a shared library of
# ours; INCLUDE folders are public, LINK libraries are public too.
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;INCLUDE;PRIVATE_LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  suite_settings(${name})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
  if(ARG_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  endif()
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
  if(ARG_PRIVATE_LINK)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINK})
  endif()
endfunction()

# suite_test(name SOURCES ... [LINK ...]): a GoogleTest executable run by CTest.
# The shared main configures log4cxx once for every test program.
function(suite_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  suite_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} suite_test_support)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# suite_benchmark(name SOURCES ... [LINK ...]): a Google Benchmark program,
# built only in the benchmark build and never run by CTest.
function(suite_benchmark name)
  if(NOT SUITE_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  suite_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark)
endfunction()
