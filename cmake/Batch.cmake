# Batched (unity) builds: a target's sources are compiled a few to a translation unit, so the headers
# they share (the standard library, glm, gtest, our own) are parsed once per batch instead of once per
# file. The file-local names of a target's sources must therefore differ from each other's.
option(ROLLBOMB_UNITY "Compile the big targets' sources in batches (unity builds)" ON)
# 0 puts each batched target in one batch: the strictest check that no two of its sources clash.
set(ROLLBOMB_UNITY_SIZE "" CACHE STRING "When set, the batch size of every batched target instead of its own (0: one batch a target)")

# rollbomb_batch(target SIZE n): compile the target's sources n to a batch when ROLLBOMB_UNITY is on.
function(rollbomb_batch target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SIZE" "")
    if(NOT DEFINED arg_SIZE)
        message(FATAL_ERROR "rollbomb_batch(${target}): SIZE is required")
    endif()
    if(NOT ROLLBOMB_UNITY_SIZE STREQUAL "")
        set(arg_SIZE ${ROLLBOMB_UNITY_SIZE})
    endif()
    if(ROLLBOMB_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${arg_SIZE})
        # GCC takes every source of a batch for a header and warns of a class with linkage that derives
        # from or holds a type of an anonymous namespace (a TEST_F class of a fixture there), as if several
        # sources could define it. Each source is in one batch only, so none can.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

# rollbomb_alone(file...): these sources are compiled on their own, never in a batch: they define a
# library's implementation or the C library's names, or set macros and diagnostics that must not reach
# their neighbours.
function(rollbomb_alone)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
