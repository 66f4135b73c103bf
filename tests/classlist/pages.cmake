# Tests of the class list grid, the classmate choice model and the surname and
# classmate choice pages.
anketa_add_test(tst_classmatechoice SOURCES tst_classmatechoice.cpp LIBS anketa_classlist LEAK_CHECK)
anketa_add_test(tst_classlistgrid SOURCES tst_classlistgrid.cpp LIBS anketa_classlist_pages)
anketa_add_test(tst_surnamepage SOURCES tst_surnamepage.cpp PageRun.h LIBS anketa_app)
anketa_add_test(tst_classmatepage SOURCES tst_classmatepage.cpp PageRun.h LIBS anketa_app)
