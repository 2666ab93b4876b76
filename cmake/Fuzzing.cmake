# libFuzzer targets, built with -DTARNELKAV_FUZZ=ON and clang.
#
#   tarnelkav_fuzz_target(fuzz_<what> SOURCES ... [LIBRARIES ...] [INCLUDES ...])
#
# The name must start with "fuzz_": scripts/fuzz.sh builds and runs every target so named.
# A target's kept corpus is the folder fuzz/corpus/<name> beside its sources.
# The folder that declares the target is on its include path.
# The target's own sources are built under AddressSanitizer and UndefinedBehaviorSanitizer
# with libFuzzer's coverage; scripts/fuzz.sh also builds everything else in its build folder
# that way, so the libraries a target links are checked too.
function(tarnelkav_fuzz_target name)
  if(NOT TARNELKAV_FUZZ)
    return()
  endif()
  if(NOT name MATCHES "^fuzz_")
    message(FATAL_ERROR "fuzz target ${name}: the name must start with fuzz_")
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "" "SOURCES;LIBRARIES;INCLUDES")
  add_executable(${name} ${FUZZ_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${FUZZ_INCLUDES})
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
