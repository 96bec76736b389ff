# QUILLAN_FUZZ builds the targets of fuzz/ as libFuzzer programs: everything is compiled with
# clang's coverage instrumentation for libFuzzer and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and each target links libFuzzer's main. ./fuzz configures it.
option(QUILLAN_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(QUILLAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLAN_FUZZ needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++-16")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
