# The picture decoder's sources and the libraries they stand on, in one place: the program's
# build (picture/) and the fuzz build (fuzz/decode_picture/) both take them from here, so a new
# decoder file or library reaches both. JPEG is left to the includer: the fuzz build links a
# libjpeg-turbo of its own, instrumented.
set(picture_sources
    avif_sequence.cpp
    colour_profile.cpp
    decode_limits.cpp
    decode_picture.cpp
    decoded_pixels.cpp
    exif_date.cpp
    exif_orientation.cpp
    exif_tiff.cpp
    forward_reader.cpp
    gif_decode.cpp
    heif_decode.cpp
    heif_streams.cpp
    jpeg_decode.cpp
    jpeg_extent.cpp
    picture_extent.cpp
    picture_file.cpp
    picture_fit.cpp
    picture_format.cpp
    pixman_resize.cpp
    png_decode.cpp
    tiff_decode.cpp
    webp_decode.cpp)
list(TRANSFORM picture_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/../picture/)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(AVIF REQUIRED IMPORTED_TARGET libavif)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
set(picture_libraries PkgConfig::PIXMAN PkgConfig::PNG PkgConfig::WEBP PkgConfig::HEIF
                      PkgConfig::AVIF PkgConfig::GIF PkgConfig::TIFF PkgConfig::LCMS2
                      Threads::Threads)
