# Run at install time, from the install rules in CMakeLists.txt beside this file, which set
# SOURCE_DIR, BINDIR, LIBEXECDIR, DATADIR, MANDIR, DOCDIR, version and date. Writes the menu entry,
# the screensaver's entry and hack and the man page for the prefix being installed to, straight
# into it: the build tree is left as it is, so that installs by root and by a user can follow
# each other from one build.

foreach(dir BINDIR LIBEXECDIR DATADIR MANDIR DOCDIR)
  cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE path)
  string(TOLOWER ${dir} name)
  set(${name} "${path}")
endforeach()
set(program "${bindir}/ovelin")
set(pictures "${datadir}/ovelin/pictures")
set(copyright "${docdir}/copyright")
# xscreensaver's hack directory, where xscreensaver, its settings and MATE's screensaver look.
set(hack "${libexecdir}/xscreensaver/ovelin")
if(program MATCHES "\n" OR pictures MATCHES "\n" OR hack MATCHES "\n")
  message(FATAL_ERROR "A menu entry cannot name a path with a line break: ${CMAKE_INSTALL_PREFIX}")
endif()

# "PATH" for the entry's Exec: inside the quotes \ " ` and $ take a backslash, then each
# backslash is doubled as every string value's are; % is %%.
function(exec_argument path out)
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

# PATH as an entry's string value (TryExec): each backslash doubled.
function(string_value path out)
  string(REPLACE "\\" "\\\\" value "${path}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# PATH as one roff word that is never hyphenated nor broken: a reader copies it whole.
function(roff_path path out)
  string(REPLACE "\\" "\\e" word "${path}")
  string(REPLACE "-" "\\-" word "${word}")
  string(REPLACE "\"" "\\(dq" word "${word}")
  string(REPLACE " " "\\ \\%" word "${word}")
  set(${out} "\\%${word}" PARENT_SCOPE)
endfunction()

# Writes FILE from TEMPLATE, readable by all as installed files are.
function(configure_into template file)
  cmake_path(GET file PARENT_PATH folder)
  make_folder("${folder}")
  configure_file("${SOURCE_DIR}/${template}" "${file}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

set(id org.ovelin.ovelin)
exec_argument("${program}" exec_program)
exec_argument("${pictures}" exec_pictures)
set(entry "$ENV{DESTDIR}${datadir}/applications/${id}.desktop")
configure_into(${id}.desktop.in "${entry}")

# The hack is the program itself, by a link that stays right wherever the prefix is moved to; the
# program finds the demo pictures from where it lies, links resolved.
file(RELATIVE_PATH link_target "${libexecdir}/xscreensaver" "${program}")
make_folder("$ENV{DESTDIR}${libexecdir}/xscreensaver")
file(CREATE_LINK "${link_target}" "$ENV{DESTDIR}${hack}" SYMBOLIC)
string_value("${hack}" try_hack)
set(saver_entry "$ENV{DESTDIR}${datadir}/applications/screensavers/ovelin.desktop")
configure_into(screensaver.desktop.in "${saver_entry}")
set(settings "${datadir}/xscreensaver/config/ovelin.xml")

# MATE's screensaver runs a hack only from the system's hack folders, and xscreensaver's settings
# dialog reads a hack's settings only from the system's folder of them. Where the desktop finds
# this prefix's entries (its share folder is one of the XDG data folders: by default
# ~/.local/share, /usr/local/share and /usr/share), the hack and its settings are linked into
# those folders, where they exist and the one installing may write there (root installing into
# /usr/local); where only root may, the install says what root would run. A package's staging
# (DESTDIR) holds the system's own, and a name there already (the package's, another install's)
# is left as it is.
set(data_folders "$ENV{XDG_DATA_DIRS}")
if(data_folders STREQUAL "")
  set(data_folders "/usr/local/share:/usr/share")
endif()
if("$ENV{XDG_DATA_HOME}" STREQUAL "")
  string(APPEND data_folders ":$ENV{HOME}/.local/share")
else()
  string(APPEND data_folders ":$ENV{XDG_DATA_HOME}")
endif()
string(REPLACE ":" ";" data_folders "${data_folders}")
set(found_by_desktop FALSE)
foreach(folder IN LISTS data_folders)
  cmake_path(SET folder NORMALIZE "${folder}/")
  cmake_path(SET share NORMALIZE "${datadir}/")
  if(folder STREQUAL share)
    set(found_by_desktop TRUE)
  endif()
endforeach()
set(for_root "")
if("$ENV{DESTDIR}" STREQUAL "" AND found_by_desktop)
  foreach(pair "/usr/libexec/xscreensaver/ovelin|${hack}"
               "/usr/share/xscreensaver/config/ovelin.xml|${settings}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 link)
    list(GET pair 1 target)
    cmake_path(GET link PARENT_PATH folder)
    if(link STREQUAL target OR NOT IS_DIRECTORY "${folder}" OR
       (EXISTS "${link}" AND NOT IS_SYMLINK "${link}"))
      continue()
    endif()
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" linked)
      if(NOT linked STREQUAL target)
        continue()
      endif()
    endif()
    execute_process(COMMAND test -w "${folder}" RESULT_VARIABLE cannot_write)
    if(cannot_write)
      string(REPLACE "'" "'\\''" quoted "${target}")
      string(APPEND for_root " && ln -s '${quoted}' ${folder}/")
      continue()
    endif()
    file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    list(APPEND system_links "${link}")
  endforeach()
endif()
if(NOT for_root STREQUAL "")
  string(SUBSTRING "${for_root}" 4 -1 for_root)
  message(STATUS "For MATE's screensaver and xscreensaver's settings, run as root: ${for_root}")
endif()

roff_path("${pictures}" pictures)
roff_path("${hack}" roff_hack)
roff_path("${settings}" roff_settings)
roff_path("${copyright}" copyright)
set(page "$ENV{DESTDIR}${mandir}/man1/ovelin.1")
configure_into(ovelin.1.in "${page}")
# Compressed as Debian keeps man pages; -n leaves out the name and time, so the file does not
# change from one install to the next.
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
foreach(file "${entry}" "$ENV{DESTDIR}${hack}" "${saver_entry}" "${page}.gz" ${system_links})
  message(STATUS "Installing: ${file}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
endforeach()
