# Configures the suite with the compiler CXX into WORK and checks that it
# fails as CASE says:
#   refused            a plain configure fails, naming the compiler, g++ and a new build folder
#   fuzz_opt_in_alone  the UTF-8 texts asked for outside the fuzzing tree fail
# cmake -DCASE=... -DSOURCE=... -DWORK=... -DCXX=... -P configure_with.cmake
file(REMOVE_RECURSE ${WORK})
set(options -DCMAKE_CXX_COMPILER=${CXX} -DSUITE_CCACHE=OFF -DBUILD_TESTING=OFF)
if(CASE STREQUAL "refused")
  set(expected "C\\+\\+ compiler [^\n]*clang\\+\\+ \\(Clang [0-9.]+\\) does not[ \n]+turn[ \n]+the[ \n]+sources'")
  # In a new build folder: CMake keeps the compiler a folder was configured with.
  set(expected_too "Build[ \n]+with[ \n]+g\\+\\+[^.]*[ \n]+in[ \n]+a[ \n]+new[ \n]+build[ \n]+folder")
elseif(CASE STREQUAL "fuzz_opt_in_alone")
  list(APPEND options -DSUITE_FUZZ_UTF8_TEXTS=ON)
  set(expected "SUITE_FUZZ_UTF8_TEXTS[ \n]+is[ \n]+for[ \n]+the[ \n]+fuzzing[ \n]+tree[ \n]+only")
  set(expected_too "SUITE_FUZZ_DRIVER")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} ${options}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}\n${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "configure succeeded:\n${all}")
endif()
foreach(pattern expected expected_too)
  if(NOT all MATCHES "${${pattern}}")
    message(FATAL_ERROR "configure output lacks /${${pattern}}/:\n${all}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
