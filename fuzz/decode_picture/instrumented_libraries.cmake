# The picture decoder's format libraries as Debian builds the ones the program runs on (the same
# version's source with Debian's patches and configuration), but instrumented for the fuzzer and
# the sanitizers, so that coverage and the checks reach into the libraries' own parsers. Each is
# fetched and built once per version into its own folder of the build, and installed, its static
# library and headers only, into one prefix that the fuzz targets and the libraries built on
# others take them from. `instrumented_PkgConfig::NAME` names the instrumented target that stands
# in for the program's `PkgConfig::NAME`.
include(ExternalProject)
set(instrumented ${CMAKE_BINARY_DIR}/instrumented)
file(MAKE_DIRECTORY ${instrumented}/include ${instrumented}/lib)
# Debian builds with -O2 -g and leaves assertions on (but in dav1d, below). Undefined behaviour
# ends the run where it happens, in a library as in the decoder's own code; a library's own that
# does no harm is left unchecked in that library alone, with the reason where it is built. (A
# check that could go on after its report could be suppressed at run time instead, but takes the
# compiler three times as long: a minute for dav1d's decode.c alone.)
set(instrumented_flags "-g -O2 -fsanitize=fuzzer-no-link,${sanitizers} -fno-sanitize-recover=undefined")
# Configure checks link test programs with the flags above.
set(instrumented_link_flags "-fsanitize=${sanitizers}")
set(instrumented_cmake_args
    -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=None "-DCMAKE_C_FLAGS=${instrumented_flags}"
    "-DCMAKE_CXX_FLAGS=${instrumented_flags}" -DCMAKE_INSTALL_PREFIX=${instrumented}
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF)
# A make-based build's own jobs come from the outer build's, under make; one target of a CMake
# build is made with `${instrumented_target} TARGET`.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(instrumented_make $(MAKE))
  set(instrumented_target $(MAKE))
else()
  set(instrumented_make make)
  set(instrumented_target ${CMAKE_COMMAND} --build <BINARY_DIR> --target)
endif()

# instrumented_project(NAME RUNTIME_PACKAGE SOURCE_PACKAGE ExternalProject options...): the
# library of the installed RUNTIME_PACKAGE, built from SOURCE_PACKAGE's Debian source at its
# version.
function(instrumented_project name runtime_package source_package)
  execute_process(COMMAND dpkg-query -W -f=\${source:Version} ${runtime_package}
                  OUTPUT_VARIABLE version RESULT_VARIABLE missing)
  if(missing)
    message(FATAL_ERROR "${runtime_package} is not installed: there is no version of "
                        "${source_package} to build")
  endif()
  # No colon in a path that make sees: "1:2.1.5-2" becomes "2.1.5-2".
  string(REGEX REPLACE "^[0-9]+:" "" folder_version ${version})
  ExternalProject_Add(
    ${name}
    PREFIX ${CMAKE_BINARY_DIR}/${source_package}-${folder_version}
    DOWNLOAD_COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/debian_source.sh ${source_package} ${version}
                     <SOURCE_DIR>
    ${ARGN})
endfunction()

# instrumented_library(TARGET PROJECT LIBRARY... [LINKS library...]): the static LIBRARY files
# of PROJECT in the prefix, as one imported target, and what they are linked with.
function(instrumented_library target project)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINKS")
  list(TRANSFORM arg_UNPARSED_ARGUMENTS PREPEND ${instrumented}/lib/)
  list(POP_FRONT arg_UNPARSED_ARGUMENTS first)
  add_library(${target} STATIC IMPORTED)
  add_dependencies(${target} ${project})
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${first})
  target_include_directories(${target} INTERFACE ${instrumented}/include)
  target_link_libraries(${target} INTERFACE ${arg_UNPARSED_ARGUMENTS} ${arg_LINKS})
endfunction()

# libjpeg-turbo, its SIMD code on as in Debian's build; the library alone.
instrumented_project(
  libjpeg_turbo libjpeg62-turbo libjpeg-turbo
  CMAKE_ARGS ${instrumented_cmake_args} -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
             -DREQUIRE_SIMD=ON
  BUILD_COMMAND ${instrumented_target} jpeg-static
  INSTALL_COMMAND
    ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/jpeglib.h <SOURCE_DIR>/jerror.h
    <SOURCE_DIR>/jmorecfg.h <BINARY_DIR>/jconfig.h ${instrumented}/include
  COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a ${instrumented}/lib)
instrumented_library(instrumented_jpeg libjpeg_turbo libjpeg.a)

# libpng, with its SSE code as Debian's (its default), on the system's zlib.
instrumented_project(
  libpng libpng16-16 libpng1.6
  CMAKE_ARGS ${instrumented_cmake_args} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)
instrumented_library(instrumented_png libpng libpng16.a LINKS z m)

# libwebp and its demuxer, SIMD on as in Debian's build.
instrumented_project(
  libwebp libwebp7 libwebp
  CMAKE_ARGS ${instrumented_cmake_args} -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF
             -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF
             -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF
             -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF)
instrumented_library(instrumented_webp libwebp libwebpdemux.a libwebp.a LINKS m Threads::Threads)

# giflib: a makefile, its library alone.
instrumented_project(
  giflib libgif7 giflib
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E true
  BUILD_IN_SOURCE ON
  BUILD_COMMAND ${instrumented_make} CC=${CMAKE_C_COMPILER} "OFLAGS=${instrumented_flags}" libgif.a
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/gif_lib.h ${instrumented}/include
  COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/libgif.a ${instrumented}/lib)
instrumented_library(instrumented_gif giflib libgif.a)

# libtiff with every codec of Debian's: JPEG and WebP on the libraries above, the others on the
# system's (the compression libraries that Debian's libtiff-4.pc names).
instrumented_project(
  libtiff libtiff6 tiff
  DEPENDS libjpeg_turbo libwebp
  CMAKE_ARGS ${instrumented_cmake_args} -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF
             -Dtiff-docs=OFF -Dcxx=OFF -Djpeg12=OFF -DJPEG_INCLUDE_DIR=${instrumented}/include
             -DJPEG_LIBRARY=${instrumented}/lib/libjpeg.a
             -DWebP_INCLUDE_DIR=${instrumented}/include
             -DWebP_LIBRARY_RELEASE=${instrumented}/lib/libwebp.a)
set(tiff_codecs ${TIFF_STATIC_LIBRARIES})
list(REMOVE_ITEM tiff_codecs tiff jpeg webp)
instrumented_library(instrumented_tiff libtiff libtiff.a LINKS instrumented_jpeg instrumented_webp
                     ${tiff_codecs})

# libde265 for HEVC, its SSE code on as in Debian's build; the library alone. Shifts by more
# than a type's bits go unchecked: decode_coeff_abs_level_remaining reads a coefficient's suffix
# of up to 61 bits as `1 << (prefix - 3)` in an int, which x86 takes modulo 32, a wrong but
# bounded coefficient (library_faults/heic-coefficient-prefix-past-32-bits.heic).
set(de265_flags "${instrumented_flags} -fno-sanitize=shift-exponent")
instrumented_project(
  libde265 libde265-0 libde265
  CMAKE_ARGS ${instrumented_cmake_args} "-DCMAKE_CXX_FLAGS=${de265_flags}" -DENABLE_SDL=OFF
             -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF)

# instrumented_meson(NAME RUNTIME_PACKAGE SOURCE_PACKAGE DEFINES OPTION...): a meson build, set
# up afresh each time its step runs (meson takes the flags only when it sets a folder up) with
# the preprocessor's DEFINES and meson's OPTIONs, then built and installed with ninja.
function(instrumented_meson name runtime_package source_package defines)
  instrumented_project(
    ${name} ${runtime_package} ${source_package}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E rm -rf <BINARY_DIR>/meson
    COMMAND ${CMAKE_COMMAND} -E env CC=${CMAKE_C_COMPILER} "CFLAGS=${instrumented_flags} ${defines}"
            "LDFLAGS=${instrumented_link_flags}" meson setup <BINARY_DIR>/meson <SOURCE_DIR>
            --prefix=${instrumented} --libdir=lib --buildtype=plain -Ddefault_library=static ${ARGN}
    BUILD_COMMAND ninja -C <BINARY_DIR>/meson
    INSTALL_COMMAND ninja -C <BINARY_DIR>/meson install)
endfunction()

# dav1d for AV1, its assembly on and its assertions off as in Debian's release build; 8 and 10
# bits.
instrumented_meson(dav1d libdav1d6 dav1d "" -Db_ndebug=true -Denable_tools=false
                   -Denable_tests=false)
instrumented_library(instrumented_dav1d dav1d libdav1d.a LINKS Threads::Threads dl)

# libheif with its decoders built in, as Debian's: libde265 and dav1d above (libheif takes dav1d
# before libaom for AV1, so Debian's libaom never decodes), and nothing loaded at run time. The
# encoders are left out: the decoder never encodes. Null pointers to functions that must not get
# them go unchecked: libheif copies empty payloads from and to an empty std::vector's data(),
# null, with memcpy(nullptr, from, 0) (StreamReader_memory::read, dav1d_push_data), which copies
# nothing.
set(heif_flags "${instrumented_flags} -fno-sanitize=nonnull-attribute")
instrumented_project(
  libheif libheif1 libheif
  DEPENDS libde265 dav1d
  CMAKE_ARGS ${instrumented_cmake_args} "-DCMAKE_CXX_FLAGS=${heif_flags}"
             -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF
             -DWITH_DEFLATE_HEADER_COMPRESSION=ON -DWITH_LIBDE265=ON -DWITH_DAV1D=ON
             -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_X265=OFF -DWITH_RAV1E=OFF
             -DWITH_SvtEnc=OFF -DLIBDE265_INCLUDE_DIR=${instrumented}/include
             -DLIBDE265_LIBRARY=${instrumented}/lib/libde265.a
             -DDAV1D_INCLUDE_DIR=${instrumented}/include
             -DDAV1D_LIBRARY=${instrumented}/lib/libdav1d.a
  BUILD_COMMAND ${instrumented_target} heif
  INSTALL_COMMAND
    ${CMAKE_COMMAND} -E make_directory ${instrumented}/include/libheif
  COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/libheif/heif.h
          <BINARY_DIR>/libheif/heif_version.h ${instrumented}/include/libheif
  COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libheif/libheif.a ${instrumented}/lib)
instrumented_library(instrumented_heif libheif libheif.a libde265.a
                     LINKS instrumented_dav1d z Threads::Threads)

# libyuv, which Debian's libavif turns YUV into RGB with; the library alone. libavif never hands
# it a JPEG, so its MJPEG decoder (Debian's is built on libjpeg) is left out.
instrumented_project(
  libyuv libyuv0 libyuv
  CMAKE_ARGS ${instrumented_cmake_args} -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON
  BUILD_COMMAND ${instrumented_target} yuv
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_directory <SOURCE_DIR>/include ${instrumented}/include
  COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libyuv.a ${instrumented}/lib)

# libavif for the first frame of an AV1 image sequence, on dav1d and libyuv above as Debian's is
# (libavif takes dav1d before libgav1 and libaom, so Debian's other codecs never decode), without
# libsharpyuv, as Debian's. The encoders are left out: the decoder never encodes. Warnings stay
# warnings: clang warns of what Debian's gcc does not.
instrumented_project(
  libavif libavif15 libavif
  DEPENDS dav1d libyuv
  CMAKE_ARGS ${instrumented_cmake_args} -DAVIF_ENABLE_WERROR=OFF -DAVIF_CODEC_DAV1D=ON
             -DDAV1D_INCLUDE_DIR=${instrumented}/include
             -DDAV1D_LIBRARY=${instrumented}/lib/libdav1d.a
             -DLIBYUV_INCLUDE_DIR=${instrumented}/include
             -DLIBYUV_LIBRARY=${instrumented}/lib/libyuv.a
             -DCMAKE_DISABLE_FIND_PACKAGE_libsharpyuv=ON)
instrumented_library(instrumented_avif libavif libavif.a libyuv.a
                     LINKS instrumented_dav1d m Threads::Threads)

# Little CMS, with Debian's alignment of its plug-in memory.
instrumented_meson(lcms2 liblcms2-2 lcms2 "-DCMS_PTR_ALIGNMENT=_Alignof(double)")
instrumented_library(instrumented_lcms2 lcms2 liblcms2.a LINKS m Threads::Threads)

set(instrumented_PkgConfig::PNG instrumented_png)
set(instrumented_PkgConfig::WEBP instrumented_webp)
set(instrumented_PkgConfig::GIF instrumented_gif)
set(instrumented_PkgConfig::TIFF instrumented_tiff)
set(instrumented_PkgConfig::HEIF instrumented_heif)
set(instrumented_PkgConfig::AVIF instrumented_avif)
set(instrumented_PkgConfig::LCMS2 instrumented_lcms2)
