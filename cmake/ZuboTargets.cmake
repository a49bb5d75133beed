# Common settings for every target of the project's own code.

set(ZUBO_ROOT ${CMAKE_SOURCE_DIR})

add_library(zubo_options INTERFACE)
target_compile_options(zubo_options INTERFACE
  -Wall -Wextra $<$<BOOL:${ZUBO_WERROR}>:-Werror> -ffp-contract=off -fno-fast-math
  # GCC 12 reports std::string copies at -O3 as overlapping (a known false positive).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
target_include_directories(zubo_options INTERFACE ${ZUBO_ROOT})
target_compile_definitions(zubo_options INTERFACE
  ZUBO_VERSION="${PROJECT_VERSION}"
  $<$<BOOL:${ZUBO_TRACK_ALLOCATIONS}>:TOVI_TRACK_ALLOCATIONS=1>
  # TOVI_ASSERT checks its invariants in debug and sanitizer builds.
  $<$<OR:$<CONFIG:Debug>,$<BOOL:${ZUBO_SANITIZE}>>:TOVI_ASSERTS=1>)
if(ZUBO_SANITIZE OR ZUBO_FUZZ)
  target_compile_options(zubo_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # GCC 12 misreads the instrumented std::function inside std::regex as
    # maybe uninitialized (a known false positive of sanitizer builds).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(zubo_options INTERFACE -fsanitize=address,undefined)
endif()

# zubo_library(<name> <folder> [DEPS libs...] [EXCLUDE_DIRS subfolders...]
#              [FILES names...] [EXCLUDE_FILES names...])
# One static library of every source file below <folder>, except those in the
# subfolders named (which are libraries of their own). Where two libraries
# share a folder, one takes the FILES named (file names without extension,
# relative to <folder>) and the other all but those (EXCLUDE_FILES). DEPS are
# the libraries directly below it; scripts/check-layering holds the same order.
function(zubo_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE_DIRS;FILES;EXCLUDE_FILES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
  foreach(dir ${ARG_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "/${folder}/${dir}/")
  endforeach()
  foreach(file ${ARG_EXCLUDE_FILES})
    list(FILTER srcs EXCLUDE REGEX "/${folder}/${file}\\.(cpp|c)$")
  endforeach()
  if(ARG_FILES)
    set(kept "")
    foreach(file ${ARG_FILES})
      foreach(src ${srcs})
        if(src MATCHES "/${folder}/${file}\\.(cpp|c)$")
          list(APPEND kept ${src})
        endif()
      endforeach()
    endforeach()
    set(srcs ${kept})
  endif()
  # Files named *.hooks.cpp are linked into programs only (see zubo_program).
  list(FILTER srcs EXCLUDE REGEX "\\.hooks\\.cpp$")
  # A program's entry point (Main.cpp) is not part of its folder's library.
  list(FILTER srcs EXCLUDE REGEX "/Main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC zubo_options ${ARG_DEPS})
    if(ZUBO_FUZZ)
      # libFuzzer's coverage in the libraries' own code only. The fuzz
      # programs link the fuzzer itself; the test programs, built in the same
      # tree, link only the sanitizers, whose run-time gives the coverage hooks
      # empty bodies. So one tree serves both.
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zubo_options ${ARG_DEPS})
  endif()
endfunction()

# The global allocation replacement lives in its own object library so that
# only programs (never the sanitizer or fuzz builds) link it.
function(zubo_link_allocation_hooks target)
  if(ZUBO_TRACK_ALLOCATIONS AND TARGET tovi_allocation_hooks)
    target_link_libraries(${target} PRIVATE tovi_allocation_hooks)
  endif()
endfunction()

# zubo_link_included_libraries(<target> <source>...)
# Links the target with exactly the project libraries whose headers the
# sources (and the headers of their own folder that they include) include:
# a fuzz target or benchmark links only the library it exercises.
function(zubo_link_included_libraries target)
  set(libs "")
  set(files ${ARGN})
  set(seen "")
  while(files)
    list(POP_FRONT files src)
    if(src IN_LIST seen OR NOT EXISTS ${src})
      continue()
    endif()
    list(APPEND seen ${src})
    get_filename_component(dir ${src} DIRECTORY)
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" path "${line}")
      if(path MATCHES "^tovi/platform/sdl/")
        list(APPEND libs tovi_platform_sdl)
      elseif(path MATCHES "^saver/")
        list(APPEND libs saver)
      elseif(path MATCHES "^(tovi|glintmoor)/([a-z]+)/")
        set(lib ${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
        # The graphics folder holds two libraries (see tovi/CMakeLists.txt):
        # the files it names are the display's, the rest draw into memory.
        string(REGEX REPLACE "^tovi/graphics/(.*)\\.[a-z]+$" "\\1" stem "${path}")
        get_property(display_files GLOBAL PROPERTY TOVI_GRAPHICS_DISPLAY_FILES)
        if(lib STREQUAL "tovi_graphics" AND NOT stem IN_LIST display_files)
          set(lib tovi_graphics_memory)
        endif()
        list(APPEND libs ${lib})
      elseif(EXISTS ${dir}/${path})
        list(APPEND files ${dir}/${path})
      elseif(EXISTS ${ZUBO_ROOT}/${path})
        list(APPEND files ${ZUBO_ROOT}/${path})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES libs)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
