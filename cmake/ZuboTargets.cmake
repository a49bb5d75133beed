# Common settings for every target of the project's own code.

set(ZUBO_ROOT ${CMAKE_SOURCE_DIR})

# Every compile runs through cmake/keep-warnings, which keeps the compiler's
# warnings beside each object; the build never fails on them, and
# scripts/check-warnings does after it on the test and CI path. So the build of
# scripts/play and that of scripts/test are one build, and their objects one
# in the compiler cache. The compiler cache (CMAKE_<LANG>_COMPILER_LAUNCHER,
# ccache as scripts/setup sets it) runs inside it.
set(ZUBO_CACHE_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_CXX_COMPILER_LAUNCHER ${ZUBO_ROOT}/cmake/keep-warnings ${ZUBO_CACHE_LAUNCHER})
set(CMAKE_C_COMPILER_LAUNCHER ${ZUBO_ROOT}/cmake/keep-warnings ${CMAKE_C_COMPILER_LAUNCHER})

# Sources compiled in batches (see zubo_batch_sources below).
option(ZUBO_BATCH_BUILD "Compile the sources of each target in batches" ON)
set(ZUBO_BATCH_SIZE 8 CACHE STRING "Sources of one target compiled in one compiler run")

add_library(zubo_options INTERFACE)
target_compile_options(zubo_options INTERFACE
  -Wall -Wextra -ffp-contract=off -fno-fast-math
  # GCC 12 reports std::string copies at -O3 as overlapping (a known false positive).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # GCC warns of a class of an unnamed namespace used outside the main file, as
  # a header would; a batch includes its sources, so it would warn of every one.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:${ZUBO_BATCH_BUILD}>>:-Wno-subobject-linkage>)
target_include_directories(zubo_options INTERFACE ${ZUBO_ROOT})
target_compile_definitions(zubo_options INTERFACE
  ZUBO_VERSION="${PROJECT_VERSION}"
  $<$<BOOL:${ZUBO_TRACK_ALLOCATIONS}>:TOVI_TRACK_ALLOCATIONS=1>
  # TOVI_ASSERT checks its invariants in debug and sanitizer builds.
  $<$<OR:$<CONFIG:Debug>,$<BOOL:${ZUBO_SANITIZE}>,$<BOOL:${ZUBO_TSAN}>>:TOVI_ASSERTS=1>)
if(ZUBO_SANITIZE OR ZUBO_FUZZ)
  target_compile_options(zubo_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # GCC 12 misreads the instrumented std::function inside std::regex as
    # maybe uninitialized (a known false positive of sanitizer builds).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(zubo_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZUBO_TSAN)
  target_compile_options(zubo_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zubo_options INTERFACE -fsanitize=thread)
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

# Batched compilation: the sources of a target are compiled a few at a time,
# each batch one compiler run over a file that includes them, so that the
# standard and project headers they share are read once a batch, not once a
# source. The batch files name their sources relative to the source tree, so
# that a compiler cache (ccache with CCACHE_BASEDIR) serves them to a clone in
# another folder too.
#
# Sources of one batch share one translation unit: two of them that define the
# same file-local name (in an unnamed namespace or static) do not compile as one.
# Such a batch is compiled source by source instead, with a note in the build's
# output naming it (cmake/compile-batch): slower, never broken. Give one of the
# two names another spelling, or, where a source cannot share (it pulls in
# system headers whose macros leak, such as X11's), mark it in the
# CMakeLists.txt that makes its target:
#   set_source_files_properties(X.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Such a source, and every C source, is compiled alone.

# zubo_batch_sources(<target>): replaces the C++ sources of the target by batch
# files of at most ZUBO_BATCH_SIZE sources each, in build/batches/<target>/.
# zubo_file_level_names(<source> <out-var>): the names a source defines or
# declares at file level (on lines that start in the first column, as the
# project's style puts the contents of namespaces): constants, variables,
# functions, classes. A name defined in the source's own class (Foo::Bar) is
# not one of them; nor is a macro's (all capitals).
function(zubo_file_level_names src out)
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  file(STRINGS ${src} lines REGEX "^[A-Za-z_][^=(]*[^A-Za-z0-9_:~]${id} *(=|\\(|\\[|\\{|;)")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(namespace|using|return|template|typedef|extern|static_assert|friend|else|case|default|public|private|protected)[^A-Za-z0-9_]")
      continue()
    endif()
    if(line MATCHES "^(class|struct|union|enum class|enum) (${id})")
      if(NOT line MATCHES ";$")
        list(APPEND names ${CMAKE_MATCH_2})
      endif()
      continue()
    endif()
    if(line MATCHES "^[A-Za-z_][^=(]*[^A-Za-z0-9_:~](${id}) *(=|\\(|\\[|\\{|;)")
      set(name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "^[A-Z0-9_]+$" AND NOT name STREQUAL "main" AND NOT name STREQUAL "operator")
        list(APPEND names ${name})
      endif()
      # The further names of one declaration: "int kA = 1, kB = 2;".
      string(REGEX MATCHALL ", *${id} *=" more "${line}")
      foreach(item ${more})
        string(REGEX REPLACE "^, *(${id}) *=$" "\\1" name "${item}")
        list(APPEND names ${name})
      endforeach()
    endif()
  endforeach()
  file(STRINGS ${src} classes REGEX "^(class|struct|union|enum class|enum) ${id}[^;]*$")
  foreach(line IN LISTS classes)
    if(line MATCHES "^(class|struct|union|enum class|enum) (${id})")
      list(APPEND names ${CMAKE_MATCH_2})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# zubo_batch_sources(<target>): replaces the C++ sources of the target by batch
# files of at most ZUBO_BATCH_SIZE sources each, in build/batches/<target>/.
# Sources are taken in order, each into the first batch that has room and none
# of its file-level names; so two sources that define the same file-local name
# (a kPi of their own, say) go to different batches.
function(zubo_batch_sources target)
  get_target_property(type ${target} TYPE)
  if(NOT ZUBO_BATCH_BUILD OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  set(batchable "")
  set(kept "")
  foreach(src ${srcs})
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${src_dir}/${src}")
    endif()
    if(src MATCHES "\\.cpp$" AND NOT src MATCHES "\\$<")
      get_source_file_property(alone ${src} DIRECTORY ${src_dir} SKIP_UNITY_BUILD_INCLUSION)
      if(alone)
        list(APPEND kept ${src})
      else()
        list(APPEND batchable ${src})
      endif()
    else()
      list(APPEND kept ${src})
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  # Each batch n: its sources (batch_n_files), their names (batch_n_names).
  set(n 0)
  foreach(src ${batchable})
    zubo_file_level_names(${src} names)
    set(placed -1)
    foreach(b RANGE ${n})
      if(b EQUAL n)
        break()
      endif()
      list(LENGTH batch_${b}_files size)
      if(size GREATER_EQUAL ZUBO_BATCH_SIZE)
        continue()
      endif()
      set(clash OFF)
      foreach(name ${names})
        if(name IN_LIST batch_${b}_names)
          set(clash ON)
          break()
        endif()
      endforeach()
      if(NOT clash)
        set(placed ${b})
        break()
      endif()
    endforeach()
    if(placed EQUAL -1)
      set(placed ${n})
      set(batch_${n}_files "")
      set(batch_${n}_names "")
      math(EXPR n "${n} + 1")
    endif()
    list(APPEND batch_${placed}_files ${src})
    list(APPEND batch_${placed}_names ${names})
  endforeach()
  set(dir ${CMAKE_BINARY_DIR}/batches/${target})
  set(batches "")
  math(EXPR last "${n} - 1")
  foreach(b RANGE ${last})
    set(text "// Sources of ${target} compiled as one (see zubo_batch_sources in cmake/ZuboTargets.cmake).\n")
    foreach(src ${batch_${b}_files})
      file(RELATIVE_PATH rel ${ZUBO_ROOT} ${src})
      string(APPEND text "#include \"${rel}\"\n")
    endforeach()
    set(file ${dir}/batch${b}.cpp)
    # Written only when it changes, so that a new configure rebuilds nothing.
    set(old "")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${file} "${text}")
    endif()
    list(APPEND batches ${file})
  endforeach()
  # Batches left from an earlier configure with more sources.
  file(GLOB stale ${dir}/batch*.cpp)
  list(REMOVE_ITEM stale ${batches})
  if(stale)
    file(REMOVE ${stale})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${batches} ${kept})
  # A batch whose sources cannot share one translation unit all the same is
  # compiled source by source (cmake/compile-batch), with a note; the build
  # goes on.
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
    ${ZUBO_ROOT}/cmake/keep-warnings ${ZUBO_ROOT}/cmake/compile-batch ${ZUBO_CACHE_LAUNCHER})
  # The batch files name their sources from the top of the source tree.
  target_include_directories(${target} PRIVATE ${ZUBO_ROOT})
endfunction()

# Batches the sources of every target made in the folder and the folders below it.
function(zubo_batch_all_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    zubo_batch_sources(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    zubo_batch_all_targets(${sub})
  endforeach()
endfunction()

# zubo_build_path_definition(<target> <macro> <path in the build folder>):
# defines the macro in the target's sources as that path (a std::string), found
# at run time from the program's own folder. The compile line holds only the
# path relative to that folder, the same in every clone, so that a compiler
# cache serves the target's objects to a clone in another folder too.
function(zubo_build_path_definition target macro path)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    get_target_property(dir ${target} BINARY_DIR)
  endif()
  file(RELATIVE_PATH rel ${dir} ${path})
  target_compile_definitions(${target} PRIVATE
    "${macro}=(std::filesystem::canonical(\"/proc/self/exe\").parent_path() / \"${rel}\").lexically_normal().string()")
endfunction()

# zubo_reach_objects(<library>...): for scripts/check-unreached, each library's
# own copies of its objects, with each function in a section of its own and
# nothing inlined (<library>_reach). Called where the libraries are defined,
# with whatever they link in scope. Built only when asked for.
function(zubo_reach_objects)
  foreach(lib ${ARGN})
    get_target_property(srcs ${lib} SOURCES)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    get_target_property(defs ${lib} COMPILE_DEFINITIONS)
    add_library(${lib}_reach OBJECT EXCLUDE_FROM_ALL ${srcs})
    target_link_libraries(${lib}_reach PRIVATE ${deps})
    if(defs)
      target_compile_definitions(${lib}_reach PRIVATE ${defs})
    endif()
    target_compile_options(${lib}_reach PRIVATE -O0 -fno-inline -ffunction-sections)
    set_target_properties(${lib}_reach PROPERTIES UNITY_BUILD OFF)
  endforeach()
endfunction()

# zubo_reach_program(<name> <entry point> LIBS <library>... LINK <library>...):
# the program once more, for scripts/check-unreached, from the reach objects
# of the libraries named (zubo_reach_objects), linked with the sections that
# nothing references dropped and named; LINK gives what else the program
# links (the system's libraries, through the project's). Built only when
# asked for.
function(zubo_reach_program name main)
  cmake_parse_arguments(ARG "" "" "LIBS;LINK" ${ARGN})
  set(objects "")
  foreach(lib ${ARG_LIBS})
    list(APPEND objects $<TARGET_OBJECTS:${lib}_reach>)
  endforeach()
  add_executable(${name} EXCLUDE_FROM_ALL ${main} ${objects})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_link_options(${name} PRIVATE -Wl,--gc-sections -Wl,--print-gc-sections)
  zubo_link_allocation_hooks(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
