file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --size 320x200 --data-dir ${WORK} --screenshot ${WORK}/out.png
  RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}")
endif()
file(READ ${WORK}/out.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "out.png is not a PNG: ${head}")
endif()
# A screenshot that cannot be written fails the run.
execute_process(COMMAND ${PROGRAM} --headless --size 320x200 --data-dir ${WORK} --screenshot ${WORK}/no/such/folder/out.png
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "an unwritable screenshot: exit code ${rc}, expected 3")
endif()
