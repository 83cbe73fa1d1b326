# CPack's pre-build step for the DEB: what debhelper does to the installed
# tree, so the quick package has the files of the Debian one. The manual
# pages are compressed (gzip -9n), and so is a document of more than 4 KB
# beside the copyright file (dh_compress leaves the examples and the
# copyright as they are); the changelog goes in as changelog.gz. Run by
# CPack in its staging folder.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(docs ${root}/${CPACK_MRL_DOCDIR})
find_program(gzip gzip REQUIRED)
file(COPY_FILE ${CPACK_MRL_CHANGELOG} ${docs}/changelog)
file(GLOB_RECURSE compressed ${root}/${CPACK_MRL_MANDIR}/*.[1-9])
file(GLOB documents LIST_DIRECTORIES false ${docs}/*)
foreach(document ${documents})
  file(SIZE ${document} size)
  get_filename_component(name ${document} NAME)
  if((size GREATER 4096 AND NOT name STREQUAL "copyright") OR name STREQUAL "changelog")
    list(APPEND compressed ${document})
  endif()
endforeach()
foreach(file ${compressed})
  execute_process(COMMAND ${gzip} -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
