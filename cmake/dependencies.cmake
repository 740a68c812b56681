# Every library the build stands on, found once here, as imported targets that every folder below
# the top one sees. The tests' and the benchmarks' only when those are built, so that the program
# builds with the build and library packages of packages.txt alone.
find_package(PkgConfig REQUIRED)

# The desktop's libGL itself (not GLVND's split libOpenGL and libGLX): what SDL loads for GLX, and
# what the .deb depends on. OpenGL::GLU brings OpenGL::GL after it.
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)
if(NOT TARGET OpenGL::GLU)
  message(FATAL_ERROR "GLU not found: install libglu1-mesa-dev")
endif()
# X11::X11, X11::Xrandr, X11::XRes (which client owns a window), and X11::Xfixes for the tests'
# probe.
find_package(X11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
# The decode helper's filter of system calls.
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
# A photo's caption: the system's sans font, found by fontconfig and drawn by FreeType.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# The other picture libraries (pixman, libpng, libwebp, libheif and libavif, giflib, libtiff,
# Little CMS), with the decoder's sources; libpng writes the icon files too.
include(${CMAKE_CURRENT_LIST_DIR}/picture_library.cmake)
# TurboJPEG's encoder and the other writers of picture files.
include(${CMAKE_CURRENT_LIST_DIR}/picture_writers.cmake)
# FLTK's own CMake package names a fluid binary the -dev package does not ship: the library alone.
find_library(FLTK_LIBRARY fltk REQUIRED)
add_library(FLTK::FLTK UNKNOWN IMPORTED)
set_target_properties(FLTK::FLTK PROPERTIES IMPORTED_LOCATION ${FLTK_LIBRARY})

if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  # Mesa's software renderer offscreen; GLU comes from OpenGL::GLU, after it.
  pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
  # zlib, which the tests' hand-made PNG chunks are compressed with.
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
endif()
if(OVELIN_BENCHMARKS)
  find_package(benchmark REQUIRED)
  # The resizers the picture decoder's was compared with.
  pkg_check_modules(RESIZERS REQUIRED IMPORTED_TARGET libswscale stb)
endif()
