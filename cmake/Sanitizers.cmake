# Optional instrumented builds (never on in the normal build).
#   -DLIFT_SANITIZERS=address,undefined   every target built and linked with those sanitizers
#                                         (scripts/sanitize uses Clang for it; GCC works as well)
#   -DLIFT_FUZZ=ON                        Clang only: libraries carry libFuzzer's coverage hooks and the
#                                         tools/fuzz targets link libFuzzer (scripts/fuzz); implies
#                                         address,undefined unless LIFT_SANITIZERS says otherwise
set(LIFT_SANITIZERS "" CACHE STRING "Comma-separated -fsanitize= list for every target (empty: none)")
option(LIFT_FUZZ "Build the tools/fuzz targets as libFuzzer programs (Clang)" OFF)

if(LIFT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LIFT_FUZZ needs Clang (CC=clang CXX=clang++); GCC has no libFuzzer")
  endif()
  if(NOT LIFT_SANITIZERS)
    set(LIFT_SANITIZERS "address,undefined")
  endif()
  # Coverage hooks everywhere; libFuzzer's own main is linked into the fuzz targets only.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(LIFT_SANITIZERS)
  # Stop at the first undefined-behaviour report, so a test or fuzz run fails instead of printing on.
  add_compile_options(-fsanitize=${LIFT_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${LIFT_SANITIZERS})
  if(LIFT_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang 14 cannot emit UBSan's function-type check beside the coverage hooks in inline functions
    # ("Cannot represent a difference across sections"): that one check is left out of these builds.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
