# quillan_engine_module(NAME [PUBLIC lib...] [PRIVATE lib...] [DEFINITIONS name...])
# Builds src/NAME/*.cpp into the static library quillan_NAME. PUBLIC names what the folder's
# headers need, PRIVATE what only its sources use, so a dependency reaches no further than it must.
# Engine modules never see Qt: nothing here puts Qt's headers on their include path.
function(quillan_engine_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;DEFINITIONS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    # A folder whose code is still being written builds nothing yet.
    return()
  endif()
  add_library(quillan_${name} STATIC ${sources})
  target_include_directories(quillan_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(quillan_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  target_compile_definitions(quillan_${name} PRIVATE ${ARG_DEFINITIONS})
endfunction()

# quillan_qt_module(NAME [PUBLIC lib...] [PRIVATE lib...])
# Builds src/NAME/*.cpp into the static library quillan_NAME with Qt Widgets on its interface:
# only the user interface and the GUI's main are built this way.
function(quillan_qt_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(quillan_${name} STATIC ${sources})
  target_include_directories(quillan_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(quillan_${name} PUBLIC Qt6::Gui Qt6::Widgets ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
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
