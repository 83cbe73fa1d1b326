# `cpack -G DEB` in the build folder (or `cmake --build build --target package`)
# makes marklore_<version>_<arch>.deb of the installed layout under /usr, a
# quick local package beside the Debian source package of debian/ (built by
# dpkg-buildpackage). Both hold the same files: the package's facts (summary,
# description, section, maintainer, what it recommends) are read from
# debian/control, and the pre-build step (mrl_package_files.cmake) compresses
# the manual pages and adds the changelog as debhelper does.
# dpkg-shlibdeps lists the libraries the programs need as its dependencies.

# debian/control's field `name` of the paragraph that starts at `paragraph`
# (Source or Package), continuation lines included, into `out`.
function(mrl_control_field control paragraph name out)
  string(REGEX MATCH "(^|\n)${paragraph}: [^\n]*(\n[^\n]+)*" block "${control}")
  string(REGEX MATCH "\n${name}: [^\n]*(\n[ \t][^\n]*)*" field "${block}")
  string(REGEX REPLACE "^\n${name}: " "" field "${field}")
  set(${out} "${field}" PARENT_SCOPE)
endfunction()

file(READ ${PROJECT_SOURCE_DIR}/debian/control MRL_CONTROL)
mrl_control_field("${MRL_CONTROL}" Source Maintainer MRL_MAINTAINER)
mrl_control_field("${MRL_CONTROL}" Source Section MRL_SECTION)
mrl_control_field("${MRL_CONTROL}" Package Recommends MRL_RECOMMENDS)
mrl_control_field("${MRL_CONTROL}" Package Description MRL_DESCRIPTION)

# The version has one home, project(VERSION); the changelog's top entry
# must name it.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog MRL_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT MRL_CHANGELOG_TOP MATCHES "^marklore \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog's top entry (${MRL_CHANGELOG_TOP}) is not version ${PROJECT_VERSION} of "
                      "project(); add an entry for it (dch -v ${PROJECT_VERSION})")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marklore)
set(CPACK_PACKAGE_VENDOR "The Marklore developers")
set(CPACK_PACKAGE_CONTACT "${MRL_MAINTAINER}")
# The synopsis is the first line, the extended description the others as
# debian/control writes them (a space before each line, " ." between
# paragraphs); CPack puts them together again.
string(FIND "${MRL_DESCRIPTION}" "\n" MRL_SYNOPSIS_END)
string(SUBSTRING "${MRL_DESCRIPTION}" 0 ${MRL_SYNOPSIS_END} CPACK_PACKAGE_DESCRIPTION_SUMMARY)
math(EXPR MRL_SYNOPSIS_END "${MRL_SYNOPSIS_END} + 1")
string(SUBSTRING "${MRL_DESCRIPTION}" ${MRL_SYNOPSIS_END} -1 CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "\n")  # else CPack strips the last line's space
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "${MRL_SECTION}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${MRL_RECOMMENDS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/mrl_package_files.cmake)
# What the pre-build step needs, handed over through CPackConfig.cmake.
set(CPACK_MRL_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
set(CPACK_MRL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_MRL_MANDIR ${CMAKE_INSTALL_MANDIR})
include(CPack)
