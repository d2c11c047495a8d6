# Build helpers shared by every folder.

# vn_package(NAME sources...): one run-time package, built as bin/NAME.so with
# RUNPATH $ORIGIN. Every package but the core links the core package only.
function(vn_package name)
    add_library(${name} SHARED ${ARGN})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${name}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN")
    target_compile_definitions(${name} PRIVATE VN_PACKAGE_VERSION_TEXT="${PROJECT_VERSION}")
    target_link_libraries(${name} PUBLIC vnplatform)
    if(NOT name STREQUAL "QZLIB0100")
        target_link_libraries(${name} PRIVATE QZLIB0100)
    endif()
endfunction()

# vn_tests(LABEL sources... [LIBS libs...] [ASAN_OPTIONS options]): one
# GoogleTest executable for a subsystem; every test in it carries the
# subsystem's CTest label. In a sanitizer build its tests add ASAN_OPTIONS to
# the options of the run.
function(vn_tests label)
    cmake_parse_arguments(ARG "" "ASAN_OPTIONS" "LIBS" ${ARGN})
    set(target ${label}_tests)
    add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE vn_testsupport Qt6::Test ${ARG_LIBS})
    set(properties LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(VELTRANE_SANITIZE AND ARG_ASAN_OPTIONS)
        list(APPEND properties
            ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::${ARG_ASAN_OPTIONS}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# vn_dependency_measure(NAME source PACKAGES packages...): a benchmark that loads
# a real tree through the engine with the named packages and checks its
# dependency rows; built into bench/ with everything else, never run by the tests.
function(vn_dependency_measure name source)
    cmake_parse_arguments(ARG "" "" "PACKAGES" ${ARGN})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE QZLIB0100 vn_testsupport_load vn_benchmain)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(${name} ${ARG_PACKAGES})
endfunction()
