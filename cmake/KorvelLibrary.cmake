# korvel_library(NAME [DEPS ...]): one static library from every .cpp in the calling folder.
# The repository root is the include root, so includes read "model/ParamTable.h".
function(korvel_library name)
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# korvel_test_suite(FOLDER [DEPS ...]): one GoogleTest program from every .cpp in tests/FOLDER.
function(korvel_test_suite folder)
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${folder}_tests ${sources})
    target_link_libraries(${folder}_tests PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${folder}_tests PRIVATE
        KORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        KORVEL_FONTS_DIR="${KORVEL_FONTS_DIR}"
        KORVEL_RENDERS_DIR="${PROJECT_BINARY_DIR}/renders")
    gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()
