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
exec_argument("${hack}" exec_hack)
string_value("${hack}" try_hack)
set(saver_entry "$ENV{DESTDIR}${datadir}/applications/screensavers/ovelin.desktop")
configure_into(screensaver.desktop.in "${saver_entry}")

roff_path("${pictures}" pictures)
roff_path("${hack}" roff_hack)
roff_path("${copyright}" copyright)
set(page "$ENV{DESTDIR}${mandir}/man1/ovelin.1")
configure_into(ovelin.1.in "${page}")
# Compressed as Debian keeps man pages; -n leaves out the name and time, so the file does not
# change from one install to the next.
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
foreach(file "${entry}" "$ENV{DESTDIR}${hack}" "${saver_entry}" "${page}.gz")
  message(STATUS "Installing: ${file}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
endforeach()
