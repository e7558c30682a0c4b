# Project-wide compile settings and helpers shared by every deliverable.

# The fuzzing trees build the fuzz targets alone, with clang: the coverage-
# guided one of scripts/fuzz links the driver SUITE_FUZZ_DRIVER names, the one
# the test fuzz_targets_clang builds (SUITE_FUZZ_REPLAY) replays the corpora.
set(SUITE_FUZZ_DRIVER "" CACHE FILEPATH "Static library holding the fuzzing driver's main (AFL++'s libAFLDriver.a)")
option(SUITE_FUZZ_REPLAY "Build the fuzz targets to replay their corpora, without the tests (a fuzzing tree)" OFF)

# The system's texts are Windows-1252 byte strings; sources are UTF-8 and the
# compiler turns narrow literals into Windows-1252. A compiler that cannot
# (clang has no execution character set but UTF-8) would build libraries whose
# texts differ, so it is refused, with one exception: a fuzzing tree (clang)
# says so with SUITE_FUZZ_UTF8_TEXTS, its literals stay UTF-8 and it installs
# nothing.
set(SUITE_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP1252)
set(SUITE_UTF8_TEXTS_CHARSET_FLAGS -finput-charset=UTF-8)
option(SUITE_FUZZ_UTF8_TEXTS
       "Fuzzing tree only: accept a compiler without -fexec-charset=CP1252, the texts of this build are UTF-8" OFF)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "${SUITE_CHARSET_FLAGS}")
string(REPLACE ";" " " CMAKE_REQUIRED_FLAGS "${CMAKE_REQUIRED_FLAGS}")
# The probe compiles only when "é" becomes the single byte E9.
check_cxx_source_compiles([=[
static_assert(sizeof("é") == 2 && static_cast<unsigned char>("é"[0]) == 0xE9, "not Windows-1252");
int main() { return 0; }
]=] SUITE_EXEC_CHARSET_CP1252)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT SUITE_EXEC_CHARSET_CP1252)
  if(NOT SUITE_FUZZ_UTF8_TEXTS)
    message(FATAL_ERROR
      "The C++ compiler ${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}) does not "
      "turn the sources' UTF-8 literals into Windows-1252 (-finput-charset=UTF-8 -fexec-charset=CP1252): the "
      "libraries' texts would not be the system's Windows-1252 bytes. Build with g++ (from scripts/setup) "
      "in a new build folder: CMake keeps the compiler it found first in this one (CXX=g++ cmake -S . -B "
      "<new folder>). Only the fuzzing trees of scripts/fuzz and of the test fuzz_targets_clang may build "
      "with UTF-8 texts (SUITE_FUZZ_UTF8_TEXTS=ON).")
  endif()
  if(NOT (SUITE_FUZZ_DRIVER OR SUITE_FUZZ_REPLAY))
    message(FATAL_ERROR "SUITE_FUZZ_UTF8_TEXTS is for the fuzzing tree only (with SUITE_FUZZ_DRIVER or "
                        "SUITE_FUZZ_REPLAY, as scripts/fuzz and the test fuzz_targets_clang configure it): a build "
                        "with UTF-8 texts is not the suite.")
  endif()
  message(STATUS "Texts of this fuzzing build are UTF-8: ${CMAKE_CXX_COMPILER_ID} has no Windows-1252 execution "
                 "character set")
  set(SUITE_CHARSET_FLAGS ${SUITE_UTF8_TEXTS_CHARSET_FLAGS})
endif()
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

# The soname of each deliverable is lib<name>.so.<N>, N its number here, 1
# for those not listed. A change that breaks the users of a library built
# against its earlier headers (a class of the installed headers that changes
# size or layout, a function gone) raises its number, and its ABI record
# follows (abi/README.md). The stand-ins and plug-ins of the private folder
# are unversioned (lib<name>.so) until such a change lists them here. The
# loader knows these numbers: a library loaded by name is looked up under its
# own soname.
#   qmxbridge, vtqtransfer: MappingXML and TEchangeXmlImpl grew a member.
#   vrdengine, vrdpagefmt, wyqfile: TElementPrn, GlobalConfig, AtomicFile
#     and its Options changed layout; zvlist: DeplaceLettresDirect and
#     AjouteLettreDirect gone.
#   altova: the count of the kit's work is no longer exported.
#   vrdscreens: the session handle names a session instead of its block,
#     which a host built against the earlier header read through it.
#   ltr42, owl, vtqdonnee: what the stand-ins recorded for the tests left
#     their objects (TDonnee2042, TInvestissement2042, TListBox, TDonneeBase,
#     TDonnee2725, TDMQDonneeFiscale, TDonneeVestra changed layout).
# One number covers every change made until the next release: a library
# listed here with its number raised since the last release (abi/released.txt)
# keeps it for a second break.
set(SUITE_SOVERSION_DEFAULT 1)
set(SUITE_SOVERSIONS altova=1 ltr42=1 owl=1 qmxbridge=2 vtqtransfer=2 vrdengine=1 vrdpagefmt=1 vrdscreens=2
                     vtqdonnee=1 wyqfile=1 zvlist=1)

# suite_soversion(out name): the soname number SUITE_SOVERSIONS gives the
# library `name`, empty when it lists none.
function(suite_soversion out name)
  set(number "")
  foreach(entry ${SUITE_SOVERSIONS})
    if(entry MATCHES "^${name}=([0-9]+)$")
      set(number ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} "${number}" PARENT_SCOPE)
endfunction()

# suite_library(name SOURCES ... [LINK ...] [INCLUDE ...]): a shared library of
# ours; INCLUDE folders are public, LINK libraries are public too.
#
# A library made in a tests folder is a test fixture: never installed. One of
# platform/, or a plug-in named in SUITE_PLUGINS, is installed into the private
# folder, unversioned unless SUITE_SOVERSIONS lists it; a deliverable gets a
# versioned soname. Its exports follow
# cmake/exports/<name>.map, or cmake/exports/default.map.
set(SUITE_PLUGINS vrdgraphs)
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;INCLUDE;PRIVATE_LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  suite_settings(${name})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
  set(map ${PROJECT_SOURCE_DIR}/cmake/exports/${name}.map)
  if(NOT EXISTS ${map})
    set(map ${PROJECT_SOURCE_DIR}/cmake/exports/default.map)
  endif()
  target_link_options(${name} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests(/|$)")
    set(kind fixture)
  elseif(CMAKE_CURRENT_SOURCE_DIR MATCHES "/platform/" OR name IN_LIST SUITE_PLUGINS)
    set(kind private)
  else()
    set(kind deliverable)
  endif()
  if(NOT kind STREQUAL "fixture")
    set_property(GLOBAL APPEND PROPERTY SUITE_INSTALLED_${kind} ${name})
    suite_soversion(soversion ${name})
    if(NOT soversion AND kind STREQUAL "deliverable")
      set(soversion ${SUITE_SOVERSION_DEFAULT})
    endif()
    # The file: the soname number, then the suite's minor and patch numbers.
    if(soversion)
      set_target_properties(${name} PROPERTIES VERSION ${soversion}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
                                               SOVERSION ${soversion})
    endif()
  endif()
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
set(SUITE_TEST_UNITY_BATCH 8)
# Each suite's cases run in an order shuffled with this seed (1 to 99999), so
# that no case passes on what an earlier one left behind; 0 keeps the order
# of the sources. The variable SUITE_TEST_SEED of ctest's environment
# overrides it for one run: SUITE_TEST_SEED=4242 ctest ...
set(SUITE_TEST_SHUFFLE_SEED 6724 CACHE STRING "Seed of the shuffled order of each suite's cases, 0 for none")
set(SUITE_TEST_SUITE_TIMEOUT 900)  # seconds for one suite's cases together
# A command CTest runs each test program under (a ;-list: the program and its
# arguments come after it); the thread tests' tree of scripts/build runs them
# under helgrind.
set(SUITE_TEST_LAUNCHER "" CACHE STRING "Command each test program runs under, e.g. valgrind;--tool=helgrind")
# The shared main configures log4cxx once for every test program.
function(suite_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  suite_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} suite_test_support)
  # A test program's files are compiled a few to a unit: each file alone would
  # parse GoogleTest and compile its assertions, under both sanitizers, again.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SUITE_TEST_UNITY_BATCH})
  # CTest runs each suite as one test, "Suite.*" ("Xml/HostileInput.*" for a
  # parameterised one), its cases in one process: the list is made from the
  # program once it is linked.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/test_suites.py $<TARGET_FILE:${name}> ${suites}
            ${CMAKE_CURRENT_BINARY_DIR} ${SUITE_TEST_SUITE_TIMEOUT} ${SUITE_TEST_LAUNCHER}
    BYPRODUCTS ${suites} VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include}
       "set(suite_test_seed [==[${SUITE_TEST_SHUFFLE_SEED}]==])\n"
       "if(DEFINED ENV{SUITE_TEST_SEED})\n  set(suite_test_seed \"\$ENV{SUITE_TEST_SEED}\")\nendif()\n"
       "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
       "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
  set_property(GLOBAL APPEND PROPERTY SUITE_TEST_PROGRAMS ${name})
endfunction()

# suite_check_test_names(): a test that lists the tests of every test program
# twice and checks that the names are the same on every run and short enough
# for a line of CTest's report to stay within 120 columns. Called once every
# test program is known.
set(SUITE_LONGEST_TEST_NAME 72)
function(suite_check_test_names)
  get_property(programs GLOBAL PROPERTY SUITE_TEST_PROGRAMS)
  set(files "")
  foreach(program ${programs})
    list(APPEND files $<TARGET_FILE:${program}>)
  endforeach()
  add_test(NAME TestNames.StableAndShort
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/check_test_names.py
                   ${SUITE_LONGEST_TEST_NAME} ${files})
  set_tests_properties(TestNames.StableAndShort PROPERTIES TIMEOUT 600)
endfunction()

# suite_benchmark(name SOURCES ... [LINK ...]): a Google Benchmark program,
# built only in the benchmark build and never run by CTest. It is left out of
# that build's default target: the target `benchmarks` builds them all
# (scripts/bench), so that the release build of scripts/run-example does not.
function(suite_benchmark name)
  if(NOT SUITE_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
  suite_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark)
endfunction()
