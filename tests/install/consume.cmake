# cmake -DMODE=find_package|pkg_config -DBUILD=<build tree> -DSOURCE=<this folder>
#       -DWORK=<scratch folder> -DCXX=<compiler> -DFLAGS=<extra flags> -P consume.cmake
# cmake -DMODE=headers -DBUILD=<build tree> -DWORK=<scratch folder> -P consume.cmake
#   only installs the headers (the dev component) into <scratch folder>/prefix.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${code}):\n${out}\n${err}")
  endif()
  set(OUTPUT "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
if(MODE STREQUAL "headers")
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component dev)
  return()
endif()
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# Test fixtures never reach an installed tree; stand-ins stay in the private folder.
file(GLOB_RECURSE fixtures ${prefix}/*loader_probe* ${prefix}/*vtqconvxml* ${prefix}/*shapes* ${prefix}/*test_support*)
if(fixtures)
  message(FATAL_ERROR "test fixtures installed: ${fixtures}")
endif()
if(NOT EXISTS ${prefix}/lib/tessaly/libaltova.so OR EXISTS ${prefix}/lib/libaltova.so)
  message(FATAL_ERROR "the stand-ins are not in the private folder ${prefix}/lib/tessaly")
endif()
if(NOT EXISTS ${prefix}/lib/libywnkeeper.so.1)
  message(FATAL_ERROR "no versioned soname for the deliverables")
endif()

if(MODE STREQUAL "find_package")
  run(${CMAKE_COMMAND} -S ${SOURCE}/consumer -B ${WORK}/build -DCMAKE_PREFIX_PATH=${prefix}
      -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK}/build)
  run(${WORK}/build/consumer)
else()
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
      pkg-config --cflags --libs vlqcalendar fxrates ywnkeeper kwztables)
  string(STRIP "${OUTPUT}" pc_flags)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  separate_arguments(extra UNIX_COMMAND "${FLAGS}")
  run(${CXX} -std=c++17 ${extra} ${SOURCE}/consumer/c_interfaces.cpp ${pc_flags} -Wl,-rpath,${prefix}/lib
      -o ${WORK}/consumer_pc)
  run(${WORK}/consumer_pc)
endif()
message(STATUS "${OUTPUT}")
