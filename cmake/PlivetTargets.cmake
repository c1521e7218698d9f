# Targets are built from the source folders by glob, so that adding a file
# needs no edit here (re-run the configure step after adding one).

set(PLIVET_ROOT ${CMAKE_SOURCE_DIR})

# Most of a compile at -O0 is parsing the standard headers (GSRoot.hpp alone
# brings in some 50,000 lines) and, in tests, gtest and gmock. With PLIVET_PCH
# each library parses them once. Only system headers go in: our own headers
# change too often, and a source still has to include what it uses (the
# default build, without precompiled headers, checks that).
set(PLIVET_PCH_HEADERS <algorithm> <cmath> <cstring> <functional> <map> <memory> <optional> <set>
                       <stdexcept> <string> <utility> <vector>)
set(PLIVET_PCH_TEST_HEADERS ${PLIVET_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
function(plivet_precompile target)  # target, headers...
    if(PLIVET_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# Code that goes into the plug-in. g++ gives the static locals of inline
# functions and the static data members of templates the symbol binding
# "unique" when they are visible (here only the standard library's: our code is
# built with hidden visibility); the C library never unmaps a library that
# has one, so a host that unloads the plug-in and loads it again would get the
# old instance with its globals. The plug-in shares none of them with the host.
set(PLIVET_PLUGIN_CODE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)

# --- the simulated host ------------------------------------------------------
file(GLOB_RECURSE SIMHOST_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/host/sim/*.cpp)
add_library(simhost SHARED ${SIMHOST_SOURCES})
target_include_directories(simhost PUBLIC ${PLIVET_ROOT}/host/include)
target_include_directories(simhost SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(simhost PRIVATE plivet_warnings ${CMAKE_DL_LIBS})
plivet_precompile(simhost ${PLIVET_PCH_HEADERS})

# The host's development-kit library every add-on links: the plug-in's handshake.
file(GLOB DEVKIT_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/host/devkit/*.cpp)
add_library(plivet_devkit STATIC ${DEVKIT_SOURCES} ${PLIVET_ROOT}/cmake/module_anchor.cpp)
target_link_libraries(plivet_devkit PUBLIC simhost PRIVATE plivet_warnings)
target_compile_options(plivet_devkit PRIVATE ${PLIVET_PLUGIN_CODE_OPTIONS})

# --- the add-on library ------------------------------------------------------
file(GLOB_RECURSE ZARVO_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/zarvo_lib/src/*.cpp)
add_library(zarvo_lib STATIC ${ZARVO_SOURCES} ${PLIVET_ROOT}/cmake/module_anchor.cpp)
target_include_directories(zarvo_lib PUBLIC ${PLIVET_ROOT}/zarvo_lib/src)
target_include_directories(zarvo_lib SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(zarvo_lib PUBLIC simhost PRIVATE plivet_warnings PkgConfig::POLYCLIPPING CURL::libcurl)
set_target_properties(zarvo_lib PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(zarvo_lib PRIVATE ${PLIVET_PLUGIN_CODE_OPTIONS})
plivet_precompile(zarvo_lib ${PLIVET_PCH_HEADERS})

# --- the add-on --------------------------------------------------------------
file(GLOB_RECURSE ADDON_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/Src/*.cpp)
add_library(plivet_addon STATIC ${ADDON_SOURCES} ${PLIVET_ROOT}/cmake/module_anchor.cpp)
target_include_directories(plivet_addon PUBLIC ${PLIVET_ROOT}/Src)
target_link_libraries(plivet_addon PUBLIC zarvo_lib PRIVATE plivet_warnings)
target_compile_definitions(plivet_addon PRIVATE PLIVET_UPDATE_HOST="${PLIVET_UPDATE_HOST}")
set_target_properties(plivet_addon PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(plivet_addon PRIVATE ${PLIVET_PLUGIN_CODE_OPTIONS})
plivet_precompile(plivet_addon ${PLIVET_PCH_HEADERS})

if(NOT PLIVET_VERSION_TESTS_ONLY)
    # The plug-in: only the entry points are exported.
    add_library(Plivet MODULE ${PLIVET_ROOT}/cmake/module_anchor.cpp)
    target_link_libraries(Plivet PRIVATE -Wl,--whole-archive plivet_addon -Wl,--no-whole-archive plivet_devkit)
    target_compile_options(Plivet PRIVATE ${PLIVET_PLUGIN_CODE_OPTIONS})
    set_target_properties(Plivet PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                            LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/addon
                                            INSTALL_RPATH "$ORIGIN/..")

    # The tile library folder lies beside the add-on file, where the add-on looks for it.
    file(GLOB_RECURSE PLIVET_LIBRARY_FILES CONFIGURE_DEPENDS ${PLIVET_ROOT}/zarvo_Plivet/*)
    set(PLIVET_LIBRARY_STAMP ${CMAKE_BINARY_DIR}/zarvo_Plivet.stamp)
    add_custom_command(OUTPUT ${PLIVET_LIBRARY_STAMP}
                       COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/addon/zarvo_Plivet
                       COMMAND ${CMAKE_COMMAND} -E copy_directory ${PLIVET_ROOT}/zarvo_Plivet
                               ${CMAKE_BINARY_DIR}/addon/zarvo_Plivet
                       COMMAND ${CMAKE_COMMAND} -E touch ${PLIVET_LIBRARY_STAMP}
                       DEPENDS ${PLIVET_LIBRARY_FILES}
                       COMMENT "Placing the tile library beside the add-on")
    add_custom_target(plivet_library_folder DEPENDS ${PLIVET_LIBRARY_STAMP})
    add_dependencies(Plivet plivet_library_folder)

    # The host application: loads the plug-in and runs scenarios. Everything
    # but main() is one object library, so that tests run scenarios in-process
    # (the actions register themselves from static initializers).
    file(GLOB_RECURSE HOSTAPP_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/host/loader/*.cpp ${PLIVET_ROOT}/host/scenario/*.cpp)
    list(FILTER HOSTAPP_SOURCES EXCLUDE REGEX "/host/scenario/main\\.cpp$")
    add_library(plivet_scenario OBJECT ${HOSTAPP_SOURCES})
    target_include_directories(plivet_scenario PUBLIC ${PLIVET_ROOT}/host)
    target_include_directories(plivet_scenario SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIR})
    target_link_libraries(plivet_scenario PUBLIC simhost ${CMAKE_DL_LIBS} PRIVATE plivet_warnings)
    plivet_precompile(plivet_scenario ${PLIVET_PCH_HEADERS})
    add_executable(plivet_host ${PLIVET_ROOT}/host/scenario/main.cpp)
    target_link_libraries(plivet_host PRIVATE plivet_scenario plivet_warnings)
    # The build tree's add-on, or, installed, the add-on installed with it.
    target_compile_definitions(plivet_host PRIVATE PLIVET_ADDON_PATH="$<TARGET_FILE:Plivet>"
                                                   PLIVET_BUILD_DIR="$<TARGET_FILE_DIR:plivet_host>"
                                                   PLIVET_INSTALLED_ADDON="${PLIVET_BIN_TO_ADDON}/$<TARGET_FILE_NAME:Plivet>")
    set_target_properties(plivet_host PROPERTIES INSTALL_RPATH "$ORIGIN/${PLIVET_BIN_TO_LIB}")
    add_dependencies(plivet_host Plivet)
endif()

# --- tests -------------------------------------------------------------------
set(PLIVET_BENCH_ON OFF)  # benchmarks are built
if(PLIVET_BUILD_BENCH AND NOT PLIVET_VERSION_TESTS_ONLY)
    set(PLIVET_BENCH_ON ON)
endif()
if(PLIVET_BUILD_TESTS OR PLIVET_BENCH_ON)
    find_package(GTest REQUIRED)
endif()
# The per-version tests use none of the shared helpers.
if((PLIVET_BUILD_TESTS AND NOT PLIVET_VERSION_TESTS_ONLY) OR PLIVET_BENCH_ON)
    # Shared test helpers (also used by benchmarks) are compiled once, not once
    # per executable.
    file(GLOB TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/tests/support/*.cpp)
    add_library(plivet_test_support STATIC ${TEST_SUPPORT_SOURCES} ${PLIVET_ROOT}/cmake/module_anchor.cpp)
    target_include_directories(plivet_test_support PUBLIC ${PLIVET_ROOT}/tests ${PLIVET_ROOT}/host)
    target_link_libraries(plivet_test_support PUBLIC plivet_addon zarvo_lib simhost GTest::gmock Threads::Threads
                                              PRIVATE plivet_warnings PkgConfig::POLYCLIPPING)
    plivet_precompile(plivet_test_support ${PLIVET_PCH_TEST_HEADERS})
endif()

if(PLIVET_BUILD_TESTS)
    enable_testing()
    include(GoogleTest)
    file(GLOB TEST_AREAS LIST_DIRECTORIES true ${PLIVET_ROOT}/tests/*)
    set(test_pch_owner "")  # the test executables share one precompiled header
    # Files that keep a file-local name another file of their area also uses
    # are compiled on their own in a unity build.
    set(unity_own_files geometry/BodyTest.cpp geometry/PolyBoolTest.cpp hostservices/SelectionTest.cpp
                        plugin/PaletteMenuTest.cpp refit/TileRefitTest.cpp simhost/PanelsTest.cpp
                        simhost/UndoHistoryTest.cpp tiles/TileCreationTest.cpp update/UpdaterTest.cpp
                        versions/host_services_dispatch.cpp versions/service_wrappers_dispatch.cpp)
    list(TRANSFORM unity_own_files PREPEND ${PLIVET_ROOT}/tests/)
    set_source_files_properties(${unity_own_files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    foreach(area_dir ${TEST_AREAS})
        get_filename_component(area ${area_dir} NAME)
        if(NOT IS_DIRECTORY ${area_dir} OR area STREQUAL "support" OR area STREQUAL "fuzz")
            continue()
        endif()
        if(PLIVET_VERSION_TESTS_ONLY AND NOT area STREQUAL "versions")
            continue()
        endif()
        file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS ${area_dir}/*.cpp)
        if(NOT area_sources)
            continue()
        endif()
        add_executable(test_${area} ${area_sources})
        # Every test case starts a process of its own, so starting counts: a
        # fixed-address executable starts without relocating its data (a tenth
        # of a sanitized start), and one that calls no libcurl function does
        # not load libcurl and the 28 libraries under it (a third).
        target_link_options(test_${area} PRIVATE -no-pie -Wl,--as-needed)
        target_include_directories(test_${area} PRIVATE ${PLIVET_ROOT}/tests ${PLIVET_ROOT}/host)
        target_link_libraries(test_${area} PRIVATE plivet_addon zarvo_lib simhost GTest::gmock GTest::gtest_main
                                                   PkgConfig::POLYCLIPPING CURL::libcurl Threads::Threads ${CMAKE_DL_LIBS}
                                                   plivet_warnings)
        if(TARGET plivet_test_support)
            target_link_libraries(test_${area} PRIVATE plivet_test_support)
        endif()
        if(PLIVET_UNITY_TESTS)
            # Template code (gtest, the containers) is then compiled once per
            # area instead of once per file: about a third of the time.
            set_target_properties(test_${area} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
            # A fixture in an unnamed namespace is fine in its own file; gcc
            # only warns because the file is now included.
            target_compile_options(test_${area} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endif()
        if(PLIVET_PCH AND test_pch_owner)
            target_precompile_headers(test_${area} REUSE_FROM ${test_pch_owner})
        elseif(PLIVET_PCH)
            target_precompile_headers(test_${area} PRIVATE ${PLIVET_PCH_TEST_HEADERS})
            set(test_pch_owner test_${area})
        endif()
        target_compile_definitions(test_${area} PRIVATE PLIVET_SOURCE_DIR="${PLIVET_ROOT}"
                                                        PLIVET_BINARY_DIR="${CMAKE_BINARY_DIR}")
        if(TARGET Plivet)
            add_dependencies(test_${area} Plivet)
            target_compile_definitions(test_${area} PRIVATE PLIVET_ADDON_PATH="$<TARGET_FILE:Plivet>")
        endif()
        if(TARGET plivet_host)
            add_dependencies(test_${area} plivet_host)
            target_compile_definitions(test_${area} PRIVATE PLIVET_HOST_EXE="$<TARGET_FILE:plivet_host>")
        endif()
        if(area STREQUAL "scenario" AND TARGET plivet_scenario)
            target_link_libraries(test_${area} PRIVATE plivet_scenario)
        endif()
        # One CTest entry per test case, named <area>.<Suite>.<Case> and
        # labelled with its area (ctest -L <area>). The cases are listed when
        # ctest runs, not after each link.
        if(PLIVET_TEST_PER_CASE)
            gtest_discover_tests(test_${area} TEST_PREFIX ${area}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                                 PROPERTIES LABELS ${area} TIMEOUT 600)
        elseif(area STREQUAL "scenario")
            # The longest area (it starts plivet_host many times): in three
            # shards that start first, so that on a small machine it does not
            # run alone at the end.
            foreach(shard RANGE 2)
                add_test(NAME ${area}.shard${shard} COMMAND test_${area})
                set_tests_properties(${area}.shard${shard} PROPERTIES LABELS ${area} TIMEOUT 600 COST 1000
                                     ENVIRONMENT "GTEST_TOTAL_SHARDS=3;GTEST_SHARD_INDEX=${shard}")
            endforeach()
        else()
            add_test(NAME ${area} COMMAND test_${area})
            set_tests_properties(${area} PROPERTIES LABELS ${area} TIMEOUT 600)
        endif()
    endforeach()
    if(NOT PLIVET_VERSION_TESTS_ONLY)
        # The build's own settings, checked by a CMake script.
        add_test(NAME configure
                 COMMAND ${CMAKE_COMMAND} -DPLIVET_ROOT=${PLIVET_ROOT} -DWORK_DIR=${CMAKE_BINARY_DIR}/configure-test
                         -DGENERATOR=${CMAKE_GENERATOR} -P ${PLIVET_ROOT}/tests/configure/UpdateHostSetting.cmake)
        set_tests_properties(configure PROPERTIES LABELS configure TIMEOUT 300)
    endif()
endif()

# --- benchmarks --------------------------------------------------------------
if(PLIVET_BENCH_ON)
    find_package(benchmark REQUIRED)
    file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/bench/*.cpp)
    foreach(bench_src ${BENCH_SOURCES})
        get_filename_component(bench_name ${bench_src} NAME_WE)
        add_executable(bench_${bench_name} ${bench_src})
        # Exported, so that a benchmark can stand in for a host function and find the host's own.
        set_target_properties(bench_${bench_name} PROPERTIES ENABLE_EXPORTS ON)
        target_include_directories(bench_${bench_name} PRIVATE ${PLIVET_ROOT}/tests ${PLIVET_ROOT}/host)
        target_link_libraries(bench_${bench_name} PRIVATE plivet_test_support plivet_addon zarvo_lib simhost
                                                          benchmark::benchmark PkgConfig::POLYCLIPPING plivet_warnings)
        if((bench_name STREQUAL "scenario_printer" OR bench_name STREQUAL "tile_command") AND TARGET plivet_scenario)
            target_link_libraries(bench_${bench_name} PRIVATE plivet_scenario)
            target_compile_definitions(bench_${bench_name} PRIVATE PLIVET_ADDON_PATH="$<TARGET_FILE:Plivet>")
            add_dependencies(bench_${bench_name} Plivet)
        endif()
    endforeach()
endif()

# --- fuzz targets (clang only) -----------------------------------------------
if(PLIVET_FUZZ)
    file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${PLIVET_ROOT}/tests/fuzz/*.cpp)
    foreach(fuzz_src ${FUZZ_SOURCES})
        get_filename_component(fuzz_name ${fuzz_src} NAME_WE)
        add_executable(fuzz_${fuzz_name} ${fuzz_src})
        target_compile_options(fuzz_${fuzz_name} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_${fuzz_name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_${fuzz_name} PRIVATE plivet_scenario plivet_addon zarvo_lib simhost)
        # A scenario target loads the plug-in as plivet_host does.
        target_compile_definitions(fuzz_${fuzz_name} PRIVATE PLIVET_ADDON_PATH="$<TARGET_FILE:Plivet>")
        add_dependencies(fuzz_${fuzz_name} Plivet)
    endforeach()
endif()
