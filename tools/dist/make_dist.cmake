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

# Copies files into the archive's own folder (into a subfolder of it when
# `subdir` is not "."), to be packed from there with names relative to it.
function(stage archive subdir)
  set(stage ${STAGE_DIR}/${archive})
  file(MAKE_DIRECTORY ${stage}/${subdir})
  get_property(names GLOBAL PROPERTY names_${archive})
  foreach(file ${ARGN})
    require(${file})
    get_filename_component(name ${file} NAME)
    file(COPY ${file} DESTINATION ${stage}/${subdir})
    if(subdir STREQUAL ".")
      list(APPEND names ${name})
    else()
      list(APPEND names ${subdir}/${name})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY names_${archive} ${names})
endfunction()

function(pack archive)
  get_property(names GLOBAL PROPERTY names_${archive})
  execute_process(COMMAND ${JLHA} co5q ${DIST_DIR}/${archive} ${names}
                  WORKING_DIRECTORY ${STAGE_DIR}/${archive} RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${DIST_DIR}/${archive})
    message(FATAL_ERROR "dist: jlha could not pack ${archive}")
  endif()
endfunction()

# A program as it is shipped: without symbols and debug information.
function(strip_program file)
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-all ${file} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dist: strip failed on ${file}")
    endif()
  endif()
endfunction()

foreach(program install LHARC.EXE)
  require(${BIN_DIR}/${program})
  file(COPY ${BIN_DIR}/${program} DESTINATION ${DIST_DIR})
  strip_program(${DIST_DIR}/${program})
endforeach()

# The demo data, when it has been made, goes with the read-me, in a folder
# of its own: unpacked beside a teacher's grading files it must not replace
# them (they have the same names).
stage(MRL.LZH . ${TEXT_DIR}/READ.ME)
if(IS_DIRECTORY ${DEMO_DIR})
  file(GLOB demo_files LIST_DIRECTORIES false ${DEMO_DIR}/*)
  stage(MRL.LZH DEMO ${demo_files})
endif()
stage(MRLGRAPH.LZH . ${BIN_DIR}/mrlgraph ${BIN_DIR}/MRLGRAPH.HLP ${BIN_DIR}/EGAVGA.BGI ${BIN_DIR}/CGA.BGI)
strip_program(${STAGE_DIR}/MRLGRAPH.LZH/mrlgraph)
stage(MRLINFO.LZH . ${TEXT_DIR}/MRLINFO.TXT)
stage(MRL2DIFF.LZH . ${TEXT_DIR}/WHATSNEW.TXT)
stage(MRLDOC.LZH . ${TEXT_DIR}/MRL.DOC)
foreach(archive MRL.LZH MRLGRAPH.LZH MRLINFO.LZH MRL2DIFF.LZH MRLDOC.LZH)
  pack(${archive})
endforeach()
file(REMOVE_RECURSE ${STAGE_DIR})
message(STATUS "dist: ${DIST_DIR} holds install, LHARC.EXE and the five archives")
