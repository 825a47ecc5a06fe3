# Build settings shared by every target, carried by an interface library
# so that nothing is set globally.
add_library(zel_build_settings INTERFACE)
target_compile_options(zel_build_settings INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(zel_build_settings INTERFACE
  QT_NO_FOREACH
  QT_MESSAGELOGCONTEXT
  QT_DEPRECATED_WARNINGS
  QT_DISABLE_DEPRECATED_BEFORE=0x050F00)
if(ZEL_SANITIZE)
  # Line tables are all a sanitizer report needs (file and line of each
  # frame); full debug information doubles the compile and link time.
  target_compile_options(zel_build_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  target_link_options(zel_build_settings INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang links its sanitizer runtime into programs only, statically; the
    # shared layers, linked with no symbol left undefined, need it shared.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
      OUTPUT_VARIABLE ZEL_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(ZEL_ASAN_RUNTIME_DIR ${ZEL_ASAN_RUNTIME} DIRECTORY)
    target_link_options(zel_build_settings INTERFACE -shared-libsan -Wl,-rpath,${ZEL_ASAN_RUNTIME_DIR})
  endif()
endif()

# Clang's precompiled headers record the headers' times by default, which a
# cached one (ccache) would then contradict.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(zel_build_settings INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
endif()

# lld links the test programs and the layers several times faster than the
# default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZEL_HAVE_LLD)
if(ZEL_HAVE_LLD)
  target_link_options(zel_build_settings INTERFACE -fuse-ld=lld)
endif()

# Precompiled headers: the classes most sources include, by layer
# (cmake/pch/), never a module's umbrella, whose load costs more than the
# parse it saves.
set(ZEL_PCH_CORE ${PROJECT_SOURCE_DIR}/cmake/pch/core.h)
set(ZEL_PCH_WIDGETS ${PROJECT_SOURCE_DIR}/cmake/pch/widgets.h)
set(ZEL_PCH_TESTS ${PROJECT_SOURCE_DIR}/cmake/pch/tests.h)

# A layer changed does not relink the programs on it: they load it at run
# time. (Without this, one line in the room relinks every test.)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Each AUTOGEN step starts as many moc processes as the machine has
# processors, also where the build may use only a few of them (taskset, a CI
# slot): there one a step, as ninja already runs steps side by side on the
# cores it may use. (CMake 3.25 runs any count but its default as one.)
cmake_host_system_information(RESULT ZEL_MACHINE_CORES QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND nproc OUTPUT_VARIABLE ZEL_USABLE_CORES OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(ZEL_USABLE_CORES MATCHES "^[1-9][0-9]*$" AND ZEL_USABLE_CORES LESS ZEL_MACHINE_CORES)
  set(CMAKE_AUTOGEN_PARALLEL 1)
endif()

# zel_qt_target(NAME): AUTOMOC/AUTOUIC/AUTORCC and the common settings.
function(zel_qt_target name)
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE zel_build_settings)
endfunction()

# With the tests (or the fuzz targets) the layers are shared libraries: the
# test and fuzz programs then hold their own code only, not a copy of the
# client each (gigabytes under the sanitizers). The program alone is one
# self-contained program: at each start the dynamic loader then neither maps
# four more libraries nor looks up the symbols they take from each other,
# some milliseconds before the first window.
if(ZEL_BUILD_TESTS OR ZEL_FUZZ)
  set(ZEL_DEFAULT_LIBRARY_TYPE SHARED)
else()
  set(ZEL_DEFAULT_LIBRARY_TYPE STATIC)
endif()
set(ZEL_LIBRARY_TYPE ${ZEL_DEFAULT_LIBRARY_TYPE} CACHE STRING "SHARED or STATIC: how the client's layers are built")
set_property(CACHE ZEL_LIBRARY_TYPE PROPERTY STRINGS SHARED STATIC)

# zel_layer_check(LIB): a reference from LIB to a layer above it fails the
# build. A shared layer is linked with no symbol left undefined (not in a
# fuzz build: clang leaves the sanitizer runtime to the program); a static
# one is linked whole into an empty program.
function(zel_layer_check lib)
  if(ZEL_LIBRARY_TYPE STREQUAL "SHARED")
    if(NOT ZEL_FUZZ)
      target_link_options(${lib} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    add_executable(${lib}_layercheck ${PROJECT_SOURCE_DIR}/cmake/LayerCheckMain.cpp)
    zel_qt_target(${lib}_layercheck)
    target_link_libraries(${lib}_layercheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endif()
endfunction()
