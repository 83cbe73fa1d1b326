# Compiles each terminal description of SOURCES into the folder OUT with
# tic, extended capabilities kept. tic's remarks on the entries as their
# makers wrote them are shown only when it fails.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(source ${SOURCES})
  execute_process(COMMAND ${TIC} -x -o ${OUT} ${source} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tic could not compile ${source}:\n${out}")
  endif()
endforeach()
