# Runs one whole-program script headless. A script may say "# expect-exit: N" (default 0).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} lines REGEX "^# expect-exit: [0-9]+")
set(expected 0)
if(lines)
  string(REGEX REPLACE "^# expect-exit: ([0-9]+).*" "\\1" expected "${lines}")
endif()
execute_process(COMMAND ${PROGRAM} --headless --data-dir ${WORK} --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT "${rc}" STREQUAL "${expected}")
  message(FATAL_ERROR "exit code ${rc}, expected ${expected}\n${out}\n${err}")
endif()
