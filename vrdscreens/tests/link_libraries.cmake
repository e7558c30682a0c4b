# cmake -DFROM=<folder> -DTO=<folder> -P link_libraries.cmake
# Makes TO a folder of links to the shared libraries of FROM, and nothing
# else: a program loading its libraries from TO finds no other file of FROM
# beside them.
file(REMOVE_RECURSE "${TO}")
file(MAKE_DIRECTORY "${TO}")
file(GLOB libraries LIST_DIRECTORIES false "${FROM}/*.so" "${FROM}/*.so.*")
foreach(library IN LISTS libraries)
  get_filename_component(name "${library}" NAME)
  file(CREATE_LINK "${library}" "${TO}/${name}" SYMBOLIC)
endforeach()
