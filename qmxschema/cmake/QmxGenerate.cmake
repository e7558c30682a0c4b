# qmx_generate(<target> OUT <dir> NAMESPACE <ns> CLASSES <files...> [EMIT_VALUES] [EXPECT_SKIPS])
# Runs the generator at build time over values.qmxd and the class files and
# builds a shared library <target> from one unity source per description
# file. Headers land in <dir>/include (<ns>/<Class>.h, <ns>/all.h).
# The description table of the classes (<ns>/meta.h, <ns>/class_list.h) is a
# static library of its own, <target>_meta, for the tests and the benchmarks:
# it is never part of <target> nor installed.
set(QMX_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../generator/qmxgen.py)
set(QMX_VALUES ${CMAKE_CURRENT_LIST_DIR}/../description/values.qmxd)
set(QMX_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/../include)
set(QMX_META_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/../meta/include)

function(qmx_generate target)
  cmake_parse_arguments(ARG "EMIT_VALUES;EXPECT_SKIPS" "OUT;NAMESPACE" "CLASSES;SOURCES;LINK" ${ARGN})
  # The table of the members' names, shared by the class sources.
  set(unity ${ARG_OUT}/src/member_names.cpp)
  set(meta ${ARG_OUT}/meta/meta.cpp)
  set(flags "")
  if(ARG_EMIT_VALUES)
    list(APPEND unity ${ARG_OUT}/unity/values.cpp)
    list(APPEND flags --emit-values)
  endif()
  if(ARG_EXPECT_SKIPS)
    list(APPEND flags --expect-skips)
  endif()
  foreach(file ${ARG_CLASSES})
    get_filename_component(name ${file} NAME)
    string(REGEX REPLACE "\\.qmxd$" "" stem ${name})
    list(APPEND unity ${ARG_OUT}/unity/${stem}.cpp)
  endforeach()
  # The generator rewrites only the files whose text changed; the stamp
  # tells the build when it last ran.
  set(stamp ${ARG_OUT}/generated.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${unity} ${meta}
    COMMAND ${Python3_EXECUTABLE} ${QMX_GENERATOR} --out ${ARG_OUT} --namespace ${ARG_NAMESPACE}
            --values ${QMX_VALUES} ${flags} ${ARG_CLASSES}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${QMX_GENERATOR} ${QMX_VALUES} ${ARG_CLASSES}
    COMMENT "Generating the ${ARG_NAMESPACE} classes"
    VERBATIM)
  suite_library(${target}
    SOURCES ${stamp} ${unity} ${ARG_SOURCES}
    INCLUDE ${ARG_OUT}/include ${QMX_INCLUDE}
    LINK ${ARG_LINK})
  # The library exports the classes' own operations; what the headers define
  # inline (constructors, destructors, enumerations, the kit's value classes)
  # each user compiles from the headers.
  target_compile_options(${target} PRIVATE -fvisibility-inlines-hidden)

  add_library(${target}_meta STATIC EXCLUDE_FROM_ALL ${stamp} ${meta})
  suite_settings(${target}_meta)
  target_include_directories(${target}_meta PUBLIC ${ARG_OUT}/meta/include ${QMX_META_INCLUDE})
  target_link_libraries(${target}_meta PUBLIC ${target})
endfunction()
