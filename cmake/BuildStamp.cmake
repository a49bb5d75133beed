# Writes the build number and date of the sources in SOURCE into the file OUTPUT, as one line
# "NUMBER DATE", and touches the file only when they change (the program is stamped again then).
# Run at every build: cmake -DSOURCE=DIR -DOUTPUT=FILE -P BuildStamp.cmake
#
# - The number: $ZUBO_BUILD_NUMBER when set (a tree exported without its history), else the count
#   of commits in the history of the commit checked out (git rev-list --count HEAD). It grows
#   with every commit on the main line, and every full clone of a commit gives the same; a
#   shallow clone counts only the commits it holds. Without either it is 0: no build number.
# - The date: that of $SOURCE_DATE_EPOCH when set (as reproducible builds set it), else the
#   commit's own date, in UTC (YYYY-MM-DD). Never the time of the build: the same sources give
#   the same program.
set(number 0)
if(DEFINED ENV{ZUBO_BUILD_NUMBER})
  set(number "$ENV{ZUBO_BUILD_NUMBER}")
else()
  execute_process(COMMAND git -C "${SOURCE}" rev-list --count HEAD
    OUTPUT_VARIABLE count RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND count MATCHES "^[0-9]+$")
    set(number ${count})
  endif()
endif()
if(NOT number MATCHES "^[0-9]+$" OR number GREATER 99999999)
  message(FATAL_ERROR "the build number \"${number}\" is not a number of at most 8 digits")
endif()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${SOURCE}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
set(date "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  # string(TIMESTAMP) gives the time of $SOURCE_DATE_EPOCH when it is set.
  string(TIMESTAMP date "%Y-%m-%d" UTC)
endif()

set(stamp "${number} ${date}\n")
set(before "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" before)
endif()
if(NOT before STREQUAL stamp)
  file(WRITE "${OUTPUT}" "${stamp}")
endif()
