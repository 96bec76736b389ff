# quillan_engine_module(NAME DEPENDS lib... [DEFINITIONS name...])
# Builds src/NAME/*.cpp into the static library quillan_NAME. Engine modules never see Qt:
# nothing here puts Qt's headers on their include path.
function(quillan_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;DEFINITIONS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(quillan_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A module whose code has not been written yet still stands in the layering.
    add_library(quillan_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(quillan_${name} ${scope} "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(quillan_${name} ${scope} ${ARG_DEPENDS})
  target_compile_definitions(quillan_${name} ${scope} ${ARG_DEFINITIONS})
endfunction()

# quillan_test_suite(NAME DEPENDS lib... [ENVIRONMENT VAR=value...])
# Builds tests/NAME/*.cpp into one GoogleTest executable, test_NAME, registered with CTest.
function(quillan_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} quillan_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QUILLAN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;${ARG_ENVIRONMENT}")
endfunction()
