# anketa_add_test(NAME SOURCES file... LIBS lib... [ARGS arg...] [TIMEOUT seconds] [LEAK_CHECK])
# Builds one Qt Test program and registers it with CTest. Every test runs on
# the offscreen platform and finds its fixtures under tests/data.
# LEAK_CHECK turns on LeakSanitizer (in the sanitizer build) with the
# suppressions in fuzz/lsan.supp; use it for tests that open no windows (the
# window system's libraries keep allocations to the end on purpose).
function(anketa_add_test name)
  cmake_parse_arguments(ARG "LEAK_CHECK" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE anketa_options ${ARG_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(WIN32)
    # The Windows tests run under Wine, whose drive Z: is the root of this machine.
    target_compile_definitions(${name} PRIVATE ANKETA_TEST_DATA="Z:${PROJECT_SOURCE_DIR}/tests/data")
  else()
    target_compile_definitions(${name} PRIVATE ANKETA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  endif()
  if(WIN32)
    # Under Wine, Qt Test's report does not reach a standard output that is no
    # console: it goes to a file beside the program, which scripts/windows/test.sh shows.
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS} -o ${name}.txt,txt)
  else()
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_LEAK_CHECK)
    # The slow unwinder lets a suppression see through libraries built
    # without frame pointers.
    set(asan "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0"
             "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/fuzz/lsan.supp:print_suppressions=0")
  else()
    set(asan "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # A case that skips (a store test that needs root, say) marks the whole
  # program as skipped in CTest's summary, so that no skip passes unseen.
  set_tests_properties(${name} PROPERTIES
    SKIP_REGULAR_EXPRESSION "SKIP   : "
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${asan};UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
