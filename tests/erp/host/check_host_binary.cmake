# Checks the built kvc-host as a plug-in that names it in the registry finds
# it: the program exports the function KvcCreateObject.
#   cmake -DHOST=<file> -P check_host_binary.cmake
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${HOST}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${HOST}")
endif()
if(NOT symbols MATCHES " T KvcCreateObject\n")
  message(FATAL_ERROR "kvc-host does not export the function KvcCreateObject")
endif()
