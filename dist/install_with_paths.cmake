# Run at install time, from the install rules in CMakeLists.txt beside this file, which set
# SOURCE_DIR, BINARY_DIR, BINDIR, DATADIR, MANDIR and version. Writes the menu entry and the man
# page for the prefix being installed to, and installs them.

cmake_path(ABSOLUTE_PATH BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE datadir)
cmake_path(ABSOLUTE_PATH MANDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE mandir)
set(program "${bindir}/ovelin")
set(pictures "${datadir}/ovelin/pictures")

# A folder of its own for each destination: installs into two places may run at once (the
# tests install while CPack does).
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(written "${BINARY_DIR}/for-install/${destination}")
configure_file("${SOURCE_DIR}/ovelin.desktop.in" "${written}/ovelin.desktop" @ONLY)
configure_file("${SOURCE_DIR}/ovelin.6.in" "${written}/ovelin.6" @ONLY)
# Compressed as Debian keeps man pages; -n leaves out the name and time, so the file does not
# change from one install to the next.
execute_process(COMMAND gzip -9nf "${written}/ovelin.6" COMMAND_ERROR_IS_FATAL ANY)

file(INSTALL "${written}/ovelin.desktop" DESTINATION "${datadir}/applications")
file(INSTALL "${written}/ovelin.6.gz" DESTINATION "${mandir}/man6")
