# Adds every direct subfolder of DIR that has a CMakeLists.txt, so new deliverables join the build
# without edits to a shared list.
function(quillon_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A shared library that is loaded by name at run time (service library or plug-in). It sees the shared
# interfaces in include/; each library links the platform parts it uses itself.
function(quillon_add_shared_library name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE quillon_include)
endfunction()

# One GoogleTest program: quillon_add_test(NAME [CASES_APART] SOURCES a.cpp b.cpp LIBS x y)
# In the normal build every test case is a ctest test of its own. Parameterised suites name their cases with a
# name generator; the test names are those names alone, without the printed parameter appended. In the sanitizer
# build, where starting an instrumented process costs three times as much, each program runs whole as one ctest
# test; its output names the case that failed, and it ends with exit code 77, a skip for ctest, when every case
# passed but some were skipped (their reasons are in its output). A program with CASES_APART (cases of many seconds each) keeps its
# cases apart in the sanitizer build too, so that they run in parallel there as well.
function(quillon_add_test name)
  cmake_parse_arguments(T "CASES_APART" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quillon_test_support ${T_LIBS})
  # The test programs' own sources are compiled without optimisation: they compile about three times as fast,
  # and the code under test, in the libraries, keeps the build's optimisation. They read the test framework, Qt Core
  # and the standard library from one precompiled header, which takes about a quarter off their compile time.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} REUSE_FROM quillon_test_headers)
  set(environment "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  # A program that drives the simulated device spends most of its time waiting on it: ctest starts its tests
  # before the others (a higher COST), so that they do not run on alone at the end of a run on a fresh build,
  # where ctest knows no times yet.
  set(cost 0)
  if(quillon_device_sim IN_LIST T_LIBS)
    set(cost 100)
  endif()
  # Each test is bounded by 5 minutes; a case of many seconds, and every test of the sanitizer build, by 15: the
  # sanitizer build's layout cases take most of a core for half a minute each, and many of them at once on a busy
  # machine take minutes, as do its whole programs. (A bound given to ctest itself would override these.)
  set(bound TIMEOUT 300)
  if(T_CASES_APART OR QUILLON_SANITIZE)
    set(bound TIMEOUT 900)
  endif()
  if(QUILLON_SANITIZE AND NOT T_CASES_APART)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${QUILLON_BIN_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment};QUILLON_SKIP_RETURN_CODE=77"
                                            SKIP_RETURN_CODE 77 COST ${cost} ${bound})
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${QUILLON_BIN_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "${environment}" COST ${cost} ${bound})
  endif()
endfunction()

# True in OUT when TARGET compiles against Qt Widgets: it links Qt6::Widgets itself or through the usage
# requirements of the libraries it links.
function(quillon_compiles_with_widgets target out)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(pending ${libraries})
  set(seen)
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending library)
    if(library STREQUAL "Qt6::Widgets")
      set(found TRUE)
    elseif(TARGET ${library} AND NOT library IN_LIST seen)
      list(APPEND seen ${library})
      get_target_property(imported ${library} IMPORTED)
      if(NOT imported)
        get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
        if(interface)
          list(APPEND pending ${interface})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The program's targets that compile against Qt Widgets read the Qt and standard headers most of their sources
# include from one precompiled header (quillon_widget_headers), built once with the same options: it takes about
# half off the time of a batch that reads them. Targets without Qt Widgets are left alone, so that a library that
# does not link Qt Widgets cannot compile against it either.
function(quillon_share_widget_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT target STREQUAL quillon_widget_headers)
      quillon_compiles_with_widgets(${target} widgets)
      if(widgets)
        target_precompile_headers(${target} REUSE_FROM quillon_widget_headers)
      endif()
    endif()
  endforeach()
  foreach(child ${children})
    quillon_share_widget_headers(${child})
  endforeach()
endfunction()
