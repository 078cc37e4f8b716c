# ridgeline_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2): one GoogleTest program,
# its cases discovered by CTest.
function(ridgeline_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Fixtures are included from the checkout's root: "tests/core/core_fixture.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# ridgeline_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program bin/bench_NAME.
function(ridgeline_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # Shared parts are included from the checkout's root: "bench/bench_window.h".
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
