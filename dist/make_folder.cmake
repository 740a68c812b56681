# Included at install time, before the install rules in CMakeLists.txt beside this file run.

# make_folder(FOLDER): makes FOLDER and the folders above it that are missing, readable by all
# whatever the umask. CMake's install makes a missing folder with the umask's modes (0700 under
# umask 077), which would keep users out of a shared prefix and the package.
function(make_folder folder)
  if(NOT IS_DIRECTORY "${folder}")
    cmake_path(GET folder PARENT_PATH parent)
    make_folder("${parent}")
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  endif()
endfunction()

# make_install_folder(FOLDER): the same for FOLDER as an install rule's DESTINATION names it,
# relative to the prefix, under DESTDIR.
function(make_install_folder folder)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  make_folder("$ENV{DESTDIR}${folder}")
endfunction()
