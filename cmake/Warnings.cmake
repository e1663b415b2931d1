# Project-wide compile flags. The geometry compares doubles exactly, so floating
# point contraction stays off and fast-math is never used.
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(QD_WERROR)
    add_compile_options(-Werror)
endif()
# The sanitizer build is made with clang (the ci preset), which compiles it in far less time; the release build with
# GCC. Clang's -Wall holds a check GCC's does not: a derived class's virtual hiding the base's other overloads is how
# the document's loaders are meant.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-Wno-overloaded-virtual)
endif()
# GCC's undefined-behaviour set leaves out float-cast-overflow: a floating value out of range cast to an integer type
# (a stored width of 1e300, a NaN) is undefined too, so it is asked for by name (clang's set holds it already). Every
# report ends the program.
if(QD_SANITIZE)
    set(qd_sanitizers address,undefined,float-cast-overflow)
    add_compile_options(-fsanitize=${qd_sanitizers} -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=${qd_sanitizers})
endif()
# The test programs' own sources leave out the undefined-behaviour checks made at every access (null, alignment,
# dynamic type, pointer overflow): they are a third of those programs' compile time in the sanitizer build, the
# address sanitizer still stops a test at a bad access, and the product's sources keep every check. The arithmetic
# checks (float-cast-overflow among them) stay, for the inline code of the product's headers compiled with the tests.
function(qd_use_test_sanitizers target)
    if(QD_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=vptr,null,alignment,pointer-overflow)
    endif()
endfunction()
if(QD_BUILD_FUZZ)
    # Coverage for libFuzzer in the libraries too, where the readers live, not only in the fuzz targets.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A unity build compiles the sources of a target in batches, one translation unit each, which parses the headers
# they share once per batch instead of once per source: the sanitizer build takes a fraction of the time. Names local
# to a source (anonymous namespaces, statics) therefore have to be unique within its target. Within a batch every
# source is an included file, so GCC reports a type of a source's anonymous namespace used by a test fixture's
# class as if a header had done it; that warning means nothing here.
option(QD_UNITY "Compile sources in batches (unity build)" OFF)
# The precompiled header is built per build folder and names it, so with it ccache never shares objects between
# checkouts in different folders; turn it off where several checkouts build from one cache.
option(QD_PCH "Precompiled Qt headers in builds that are not batched" ON)
# A batch of the sanitizer build spends about half its time on what every batch repeats (the Qt, standard library and
# GoogleTest headers and their inline code), so larger batches pay. A target's sources are spread evenly over the
# fewest batches of at most QD_UNITY_BATCH_MAX sources, so that no batch of a handful of sources pays that share
# alone. With clang, 80 keeps the heaviest batches near 2 GB of compiler memory (a clean sanitizer build on two cores
# takes three quarters of the time it takes with batches of 40); GCC needs three times the memory for a batch, so it
# batches 40, under 3 GB. Targets of light sources take larger ones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(qd_default_batch 80)
    set(qd_batch_memory_mb 2500)
else()
    set(qd_default_batch 40)
    set(qd_batch_memory_mb 3500)
endif()
set(QD_UNITY_BATCH_MAX ${qd_default_batch} CACHE STRING "Most sources per unity batch")
if(QD_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
endif()
# No more batches compile at once than the machine's memory holds, whatever the number of cores.
if(QD_UNITY)
    cmake_host_system_information(RESULT qd_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
    math(EXPR qd_compile_jobs "${qd_memory_mb} / ${qd_batch_memory_mb}")
    if(qd_compile_jobs LESS 1)
        set(qd_compile_jobs 1)
    endif()
    set_property(GLOBAL APPEND PROPERTY JOB_POOLS qd_compile=${qd_compile_jobs})
    set(CMAKE_JOB_POOL_COMPILE qd_compile)
endif()

# Compiles the target's sources in batches when QD_UNITY is on, at most BATCH sources each (QD_UNITY_BATCH_MAX unless
# given). The batch size is settled once the folder's CMakeLists.txt is read, when every source and its properties
# are known.
function(qd_use_unity target)
    cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
    set(most ${QD_UNITY_BATCH_MAX})
    # A target of light sources may take larger batches, never smaller ones.
    if(ARG_BATCH AND ARG_BATCH GREATER most)
        set(most ${ARG_BATCH})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${QD_UNITY} UNITY_BUILD_BATCH_SIZE ${most})
    if(QD_UNITY)
        # A deferred call reads its arguments' variables when it runs: they are put in now.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL qd_spread_unity_batches [[${target}]] [[${most}]])")
    endif()
endfunction()

# Sets the target's batch size so that its batched sources fill the fewest batches of at most `most` evenly.
function(qd_spread_unity_batches target most)
    get_target_property(sources ${target} SOURCES)
    set(count 0)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cxx|cc)$")
            continue()
        endif()
        # CMake compiles alone whatever has compile settings of its own.
        foreach(property HEADER_FILE_ONLY SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                         INCLUDE_DIRECTORIES)
            get_source_file_property(value ${source} ${property})
            if(value)
                break()
            endif()
        endforeach()
        if(NOT value)
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count GREATER 0)
        math(EXPR batches "(${count} + ${most} - 1) / ${most}")
        math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
        set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
    endif()
endfunction()

# Adds a static library for one layer from every source under its folder.
# Subsystems live in subfolders; includes are written from src/ ("foundation/...").
function(qd_add_layer name)
    cmake_parse_arguments(ARG "" "BATCH" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    qd_use_unity(${name} BATCH ${ARG_BATCH})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# Adds the GoogleTest program of one layer from every test source under its folder.
#
# Each program runs as a few processes rather than one per test: starting a sanitised program costs far more than
# most tests, and thousands of starts made up most of a test run. The tests are cut into shards by GoogleTest itself
# (GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX), so ctest -j still spreads them over the cores; a failing shard prints the
# failing test's name. The scanner tests (names holding TWAIN or Scan) run as one more process of their own, named
# "<program>.scanners", so scripts/test can run them without the leak check. With XVFB the program runs on a virtual
# X server of its own (tests/run-under-xvfb), for tests that need OpenGL, as one process.
set(QD_TEST_SHARDS 8 CACHE STRING "Processes each layer's test program is cut into")
function(qd_add_layer_tests name)
    cmake_parse_arguments(ARG "XVFB" "BATCH" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    qd_use_unity(${name} BATCH ${ARG_BATCH})
    qd_use_test_sanitizers(${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE QD_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    if(ARG_XVFB)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/run-under-xvfb $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES TIMEOUT 900)
        return()
    endif()
    set(scanners "*TWAIN*:*Scan*")
    math(EXPR last "${QD_TEST_SHARDS} - 1")
    foreach(index RANGE ${last})
        add_test(NAME ${name}.shard${index} COMMAND $<TARGET_FILE:${name}> --gtest_filter=-${scanners})
        set_tests_properties(${name}.shard${index} PROPERTIES TIMEOUT 900 ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${QD_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
    add_test(NAME ${name}.scanners COMMAND $<TARGET_FILE:${name}> --gtest_filter=${scanners})
    set_tests_properties(${name}.scanners PROPERTIES TIMEOUT 900 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Precompiled Qt headers for a target that includes Qt throughout. A unity build parses them once per batch anyway:
# there the header would cost more to build and load (over 100 MB in the sanitizer build) than it saves.
function(qd_use_qt_pch target)
    if(NOT QD_UNITY AND QD_PCH)
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/QtPch.h)
    endif()
endfunction()
