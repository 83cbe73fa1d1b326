# `cpack -G DEB` in the build folder (or `cmake --build build --target package`)
# makes marklore_<version>_<arch>.deb of the installed layout under /usr;
# dpkg-shlibdeps lists the libraries the programs need as its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marklore)
set(CPACK_PACKAGE_VENDOR "The Marklore developers")
set(CPACK_PACKAGE_CONTACT "The Marklore developers <marklore@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "mrlgraph reads the grade files of the Marklore grade book and charts how many "
  "students earn each letter grade, in three reports, on a terminal and on a 9-pin "
  "printer; mrlreport writes the same reports as files, mrlimport brings class "
  "exports in, mrl_printview turns a captured printout into PNG or PDF pages.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
