# The libraries that write picture files besides the decoder's own (cmake/picture_library.cmake,
# whose libraries write their formats too): TurboJPEG's encoder, for the tools, tests and
# benchmarks that write JPEG files and the fuzz build's seeds, and libwebpmux's animation
# encoder, for the fuzz build's animated WebP seeds. Found once here, for the program's build
# and the fuzz build alike.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(WEBPMUX REQUIRED IMPORTED_TARGET libwebpmux)
