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
  $<$<BOOL:${ZUBO_TRACK_ALLOCATIONS}>:TOVI_TRACK_ALLOCATIONS=1>)
if(ZUBO_SANITIZE OR ZUBO_FUZZ)
  target_compile_options(zubo_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zubo_options INTERFACE -fsanitize=address,undefined)
endif()

# zubo_library(<name> <folder> [DEPS libs...])
# One static library of every source file below <folder>.
function(zubo_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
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
