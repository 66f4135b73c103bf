# What `make install` puts under /usr and how CPack wraps it into the Debian
# package anketa_<version>_amd64.deb (scripts/package.sh). Included last, so
# that every program target is known here.
set(ANKETA_MAINTAINER "anketa developers <anketa@example.org>" CACHE STRING "Maintainer named in the Debian package")

set(anketa_programs anketa)
if(TARGET anketa-report)
  list(APPEND anketa_programs anketa-report anketa-report-window)
endif()

install(TARGETS ${anketa_programs} RUNTIME DESTINATION bin)
foreach(program IN LISTS anketa_programs)
  # The programs with windows are in the desktop's menu; the report's console form is for scripts.
  if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/${program}.desktop)
    install(FILES packaging/${program}.desktop DESTINATION share/applications)
  endif()
  # Manual pages are in Russian, compressed as Debian wants them.
  configure_file(packaging/${program}.1 ${CMAKE_BINARY_DIR}/packaging/${program}.1 @ONLY)
  execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/${program}.1 COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${program}.1.gz DESTINATION share/man/ru/man1)
endforeach()
install(FILES src/flow/pages/splash.svg DESTINATION share/icons/hicolor/scalable/apps RENAME anketa.svg)
install(FILES packaging/copyright DESTINATION share/doc/anketa)
configure_file(packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/anketa)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME anketa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${ANKETA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school pupils' questionnaire for monitoring teaching quality")
set(CPACK_PACKAGE_DESCRIPTION "A pupil at a classroom computer answers a questionnaire in Russian about
grades, homework, interest in each subject, teachers and classmates. Each
finished run appends one fixed-width record to the results file of the
pupil's class in a shared folder; anketa-report, when installed, gathers
those files into one report.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Library dependencies are computed by dpkg-shlibdeps from what the programs
# link; only the font that stands in for the Windows faces is named here,
# since no program links it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)
