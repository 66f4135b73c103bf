# Tests of the class list reader and look-up: no windows, so leaks are checked.
anketa_add_test(tst_classlistreader SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_classlistreader.cpp LIBS
  anketa_classlist Qt6::Core LEAK_CHECK)
anketa_add_test(tst_classlistlookup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_classlistlookup.cpp LIBS anketa_classlist
  Qt6::Core LEAK_CHECK)
anketa_add_test(tst_compoundfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_compoundfile.cpp LIBS anketa_classlist
  Qt6::Core LEAK_CHECK)
anketa_add_test(tst_csvsheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_csvsheet.cpp LIBS anketa_classlist Qt6::Core
  LEAK_CHECK)
