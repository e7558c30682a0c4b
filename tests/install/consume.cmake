# cmake -DMODE=find_package|pkg_config -DBUILD=<build tree> -DSOURCE=<this folder>
#       -DWORK=<scratch folder> -DCXX=<compiler> -DFLAGS=<extra flags> -P consume.cmake
# cmake -DMODE=headers -DBUILD=<build tree> -DWORK=<scratch folder> -P consume.cmake
#   only installs the headers (the dev component) into <scratch folder>/prefix.
# cmake -DMODE=runtime -DBUILD=<build tree> -DSOURCE=<this folder> -DWORK=<scratch folder>
#       -DCXX=<compiler> -DFLAGS=<extra flags> -P consume.cmake
#   installs the runtime component alone and runs two hosts on it.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${code}):\n${out}\n${err}")
  endif()
  set(OUTPUT "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
# The compiler and flags of the programs built here with CMake.
set(compiler_args -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
if(MODE STREQUAL "headers")
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component dev)
  return()
endif()
if(MODE STREQUAL "runtime")
  # The runtime component alone: the libraries under their versioned names,
  # without the plain ".so" links of the development component.
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component runtime)
  if(NOT EXISTS ${prefix}/lib/libvtqtaxlogic.so.1 OR EXISTS ${prefix}/lib/libvtqtaxlogic.so)
    message(FATAL_ERROR "not a runtime installation: ${prefix}/lib")
  endif()
  # A host built against a full installation of the same build, which then
  # goes: the host runs with the runtime installation alone.
  set(full ${WORK}/full)
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${full})
  run(${CMAKE_COMMAND} -S ${SOURCE}/runtime_consumer -B ${WORK}/build -DCMAKE_PREFIX_PATH=${full}
      -DRUNTIME_PREFIX=${prefix} ${compiler_args})
  run(${CMAKE_COMMAND} --build ${WORK}/build)
  file(REMOVE_RECURSE ${full})
  file(MAKE_DIRECTORY ${WORK}/scratch)
  run(${WORK}/build/runtime_consumer ${WORK}/scratch)
  message(STATUS "${OUTPUT}")
  run(${WORK}/build/runtime_loading_host)
  message(STATUS "${OUTPUT}")
  return()
endif()
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# Test fixtures never reach an installed tree; stand-ins stay in the private folder.
file(GLOB_RECURSE fixtures ${prefix}/*loader_probe* ${prefix}/*vtqconvxml* ${prefix}/*shapes* ${prefix}/*test_support*)
if(fixtures)
  message(FATAL_ERROR "test fixtures installed: ${fixtures}")
endif()
if(NOT EXISTS ${prefix}/lib/tessaly/libmsgbox.so OR NOT EXISTS ${prefix}/lib/tessaly/libaltova.so.1
   OR EXISTS ${prefix}/lib/libmsgbox.so OR EXISTS ${prefix}/lib/libaltova.so.1)
  message(FATAL_ERROR "the stand-ins are not in the private folder ${prefix}/lib/tessaly")
endif()
if(NOT EXISTS ${prefix}/lib/libywnkeeper.so.1)
  message(FATAL_ERROR "no versioned soname for the deliverables")
endif()

if(MODE STREQUAL "find_package")
  set(consumer_args -DCMAKE_PREFIX_PATH=${prefix} ${compiler_args})
  run(${CMAKE_COMMAND} -S ${SOURCE}/consumer -B ${WORK}/build ${consumer_args})
  run(${CMAKE_COMMAND} --build ${WORK}/build)
  run(${WORK}/build/consumer)

  # Xerces, log4cxx and Boost made unfindable: whatever looks for them, as a
  # module or as a package configuration, stops there.
  set(poison ${WORK}/poison)
  set(poison_args -DCMAKE_MODULE_PATH=${poison})
  foreach(package XercesC log4cxx Boost)
    foreach(file Find${package}.cmake ${package}Config.cmake)
      file(WRITE ${poison}/${file} "message(FATAL_ERROR \"${package} looked for\")\n")
    endforeach()
    list(APPEND poison_args -D${package}_DIR=${poison})
  endforeach()
  # A user of the calendar alone does without them...
  run(${CMAKE_COMMAND} -S ${SOURCE}/calendar_consumer -B ${WORK}/calendar ${consumer_args} ${poison_args})
  run(${CMAKE_COMMAND} --build ${WORK}/calendar)
  run(${WORK}/calendar/calendar_consumer)
  # ...while a user of every library cannot.
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/consumer -B ${WORK}/poisoned ${consumer_args} ${poison_args}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(code EQUAL 0 OR NOT err MATCHES "XercesC looked for")
    message(FATAL_ERROR "the poisoned packages were not looked for (${code}):\n${out}\n${err}")
  endif()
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
