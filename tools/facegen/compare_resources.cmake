# Runs the face generator into OUTDIR and compares every file it writes with
# the one under RESOURCES.
file(REMOVE_RECURSE ${OUTDIR})
execute_process(COMMAND ${GENERATOR} ${OUTDIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dialvane-facegen failed: ${rc}")
endif()
foreach(name face-small.bmp face-large.bmp dialvane.ico)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTDIR}/${name} ${RESOURCES}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "resources/${name} differs from what dialvane-facegen draws; "
                        "regenerate it with: dialvane-facegen ${RESOURCES}")
  endif()
endforeach()
