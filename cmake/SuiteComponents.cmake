# The outside packages that the users of each installed library must find: the
# packages giving the outside targets of its public link closure. The package
# configuration looks only for those of the components asked for, so that a
# user of the calendar alone needs neither Xerces, log4cxx nor Boost.

# The package that gives each outside target our libraries link publicly.
set(SUITE_PACKAGE_OF_XercesC::XercesC XercesC)
set(SUITE_PACKAGE_OF_log4cxx log4cxx)
set(SUITE_PACKAGE_OF_Boost::boost Boost)
set(SUITE_PACKAGE_OF_Boost::filesystem Boost_filesystem)
set(SUITE_PACKAGE_OF_Threads::Threads Threads)

# suite_link_packages(out target): the packages of `target`'s public link closure.
function(suite_link_packages out target)
  set(packages "")
  set(todo ${target})
  set(seen "")
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link ${links})
      if(link MATCHES "^\\$<BUILD_INTERFACE:")
        continue()
      endif()
      string(REGEX REPLACE "^\\$<(LINK_ONLY|INSTALL_INTERFACE):(.*)>$" "\\2" link "${link}")
      if(DEFINED SUITE_PACKAGE_OF_${link})
        list(APPEND packages ${SUITE_PACKAGE_OF_${link}})
      elseif(TARGET ${link} AND NOT link MATCHES "::")
        list(APPEND todo ${link})
      else()
        message(FATAL_ERROR "${current} links to ${link}: cmake/SuiteComponents.cmake must say which package gives it")
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES packages)
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

# suite_component_table(out targets...): the CMake text that the package
# configuration starts from: the components and each one's packages.
function(suite_component_table out)
  set(text "set(_Tessaly_components ${ARGN})\n")
  foreach(target ${ARGN})
    suite_link_packages(packages ${target})
    string(APPEND text "set(_Tessaly_packages_${target} \"${packages}\")\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
