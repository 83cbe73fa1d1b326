# Makes the distribution folder: the installer and LHARC.EXE, and the five
# archives in the order the installer unpacks them.
if(NOT JLHA)
  message(FATAL_ERROR "dist: the jlha archiver is not installed (Debian package jlha-utils)")
endif()

file(REMOVE_RECURSE ${DIST_DIR} ${STAGE_DIR})
file(MAKE_DIRECTORY ${DIST_DIR})

function(require path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "dist: ${path} is missing; build it first")
  endif()
endfunction()

# Copies the files into a folder of their own and packs them from there, so
# the archive holds bare names.
function(pack archive)
  set(stage ${STAGE_DIR}/${archive})
  file(MAKE_DIRECTORY ${stage})
  set(names)
  foreach(file ${ARGN})
    require(${file})
    get_filename_component(name ${file} NAME)
    file(COPY ${file} DESTINATION ${stage})
    list(APPEND names ${name})
  endforeach()
  execute_process(COMMAND ${JLHA} co5q ${DIST_DIR}/${archive} ${names}
                  WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${DIST_DIR}/${archive})
    message(FATAL_ERROR "dist: jlha could not pack ${archive}")
  endif()
endfunction()

foreach(program install LHARC.EXE)
  require(${BIN_DIR}/${program})
  file(COPY ${BIN_DIR}/${program} DESTINATION ${DIST_DIR})
endforeach()

# The demo data, when it has been made, goes with the read-me.
set(demo_files)
if(IS_DIRECTORY ${DEMO_DIR})
  file(GLOB demo_files LIST_DIRECTORIES false ${DEMO_DIR}/*)
endif()
pack(MRL.LZH ${TEXT_DIR}/READ.ME ${demo_files})
pack(MRLGRAPH.LZH ${BIN_DIR}/mrlgraph ${BIN_DIR}/MRLGRAPH.HLP ${BIN_DIR}/EGAVGA.BGI ${BIN_DIR}/CGA.BGI)
pack(MRLINFO.LZH ${TEXT_DIR}/MRLINFO.TXT)
pack(MRL2DIFF.LZH ${TEXT_DIR}/WHATSNEW.TXT)
pack(MRLDOC.LZH ${TEXT_DIR}/MRL.DOC)
file(REMOVE_RECURSE ${STAGE_DIR})
message(STATUS "dist: ${DIST_DIR} holds install, LHARC.EXE and the five archives")
