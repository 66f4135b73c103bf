anketa_add_test(tst_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reader.cpp LIBS anketa_classlist Qt6::Core)
