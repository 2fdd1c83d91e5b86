# Runs one fuzzer briefly with a fixed seed: FUZZER, WORK (scratch corpus), SEEDS (our corpus).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${FUZZER} -runs=20000 -seed=1 -max_total_time=20 -timeout=10 ${WORK} ${SEEDS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a problem (exit ${result})")
endif()
