# Installation of the suite: the deliverables with versioned sonames in the
# library folder, the stand-ins and plug-ins unversioned in a private folder
# beside it, the public headers under include/tessaly, a CMake package
# (find_package(Tessaly): Tessaly::<library>) and pkg-config files for the
# libraries with a C interface. Test fixtures are never installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SUITE_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tessaly)
set(SUITE_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tessaly)
set(SUITE_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessaly)

# Deliverables whose include folder is a source folder: only these headers,
# and the headers of that folder they include, are public.
set(SUITE_PUBLIC_HEADERS_qmxbridge qmxbridge/MappingXML.h)
set(SUITE_PUBLIC_HEADERS_vtqqmxlink mappingqmx/servicemixte.h)
set(SUITE_PUBLIC_HEADERS_vtqstudies Tsuivietudes.h PrSuiviEtudes.h TMdSuiviEtudes.h)
set(SUITE_PUBLIC_HEADERS_vtqtaxlogic tmdBaremeIR.h)
set(SUITE_PUBLIC_HEADERS_vtqtaxscale PrBaremeIR.h TC_BAREME_IR.h)
set(SUITE_PUBLIC_HEADERS_wyqxslt wyqxslt/XMLTransform.h)

# suite_header_closure(out base headers...): the headers and every header of
# `base` they include, relative to `base`.
function(suite_header_closure out base)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo header)
    if(header IN_LIST done OR NOT EXISTS ${base}/${header})
      continue()
    endif()
    list(APPEND done ${header})
    get_filename_component(folder ${header} DIRECTORY)
    file(STRINGS ${base}/${header} lines REGEX "^#include \"")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(EXISTS ${base}/${included})
        list(APPEND todo ${included})
      elseif(folder AND EXISTS ${base}/${folder}/${included})
        list(APPEND todo ${folder}/${included})
      endif()
    endforeach()
  endwhile()
  set(${out} ${done} PARENT_SCOPE)
endfunction()

# Installs the public headers of `target` and points its include folders at
# them once installed. The headers it installs, below the include folder, are
# kept in the global property SUITE_INSTALLED_HEADERS_<target> (for the ABI
# check, which reads the values these headers give their users).
function(suite_install_headers target)
  get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT folders)
    return()
  endif()
  set(kept "")
  foreach(folder ${folders})
    if(folder MATCHES "^\\$<")
      list(APPEND kept "${folder}")
      continue()
    endif()
    list(APPEND kept "$<BUILD_INTERFACE:${folder}>")
    if(DEFINED SUITE_PUBLIC_HEADERS_${target})
      suite_header_closure(headers ${folder} ${SUITE_PUBLIC_HEADERS_${target}})
      foreach(header ${headers})
        get_filename_component(sub ${header} DIRECTORY)
        install(FILES ${folder}/${header} DESTINATION ${SUITE_INCLUDEDIR}/${sub} COMPONENT dev)
      endforeach()
    else()
      install(DIRECTORY ${folder}/ DESTINATION ${SUITE_INCLUDEDIR} COMPONENT dev
              FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
      file(GLOB_RECURSE headers RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.hpp)
    endif()
    set_property(GLOBAL APPEND PROPERTY SUITE_INSTALLED_HEADERS_${target} ${headers})
  endforeach()
  list(APPEND kept "$<INSTALL_INTERFACE:${SUITE_INCLUDEDIR}>")
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${kept}")
endfunction()

get_property(SUITE_DELIVERABLES GLOBAL PROPERTY SUITE_INSTALLED_deliverable)
get_property(SUITE_PRIVATE_LIBRARIES GLOBAL PROPERTY SUITE_INSTALLED_private)
# Header-only stand-ins that installed libraries name in their interface.
set(SUITE_HEADER_LIBRARIES "")
foreach(target dzip32_headers vrdrtfdoc)
  if(TARGET ${target})
    list(APPEND SUITE_HEADER_LIBRARIES ${target})
  endif()
endforeach()

foreach(target ${SUITE_DELIVERABLES} ${SUITE_PRIVATE_LIBRARIES} ${SUITE_HEADER_LIBRARIES})
  suite_install_headers(${target})
endforeach()

install(TARGETS ${SUITE_DELIVERABLES} EXPORT TessalyTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
# A stand-in given a soname number is installed without its plain ".so" link:
# a host built against its earlier, unversioned soname must not load the
# changed library under that name. Users link it through the CMake package,
# which names the versioned file, and the loader looks for that file too.
install(TARGETS ${SUITE_PRIVATE_LIBRARIES} EXPORT TessalyTargets
        LIBRARY DESTINATION ${SUITE_PRIVATE_LIBDIR} COMPONENT runtime NAMELINK_SKIP)
install(TARGETS ${SUITE_HEADER_LIBRARIES} EXPORT TessalyTargets)
install(EXPORT TessalyTargets NAMESPACE Tessaly:: DESTINATION ${SUITE_CMAKEDIR} COMPONENT dev)

# Each component (exported library) with the outside packages its users need.
include(${CMAKE_CURRENT_LIST_DIR}/SuiteComponents.cmake)
suite_component_table(SUITE_COMPONENT_TABLE ${SUITE_DELIVERABLES} ${SUITE_PRIVATE_LIBRARIES} ${SUITE_HEADER_LIBRARIES})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TessalyConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TessalyConfig.cmake INSTALL_DESTINATION ${SUITE_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TessalyConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TessalyConfig.cmake ${CMAKE_BINARY_DIR}/TessalyConfigVersion.cmake
        DESTINATION ${SUITE_CMAKEDIR} COMPONENT dev)

# pkg-config files of the C-interface libraries; the prefix is found from the
# file's own place, so an installed tree can be moved.
file(RELATIVE_PATH SUITE_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
foreach(entry "vlqcalendar|dates held as YYYYMMDD, periods and French date texts"
              "fxrates|currency symbols and conversion"
              "ywnkeeper|the process-wide data registry of typed keys"
              "kwztables|the data-server tables and their binary serialisation")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 PC_NAME)
  list(GET entry 1 PC_DESCRIPTION)
  if(TARGET ${PC_NAME})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/suite.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${PC_NAME}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${PC_NAME}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
            COMPONENT dev)
  endif()
endforeach()
