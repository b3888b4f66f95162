# Checks a built library as its loader sees it: its defined dynamic symbols
# are exactly the functions EXPORTS lists (";"-separated).
#   cmake -DLIBRARY=<file> -DEXPORTS=<names> -P check_exports.cmake
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(STRIP "${symbols}" symbols)
string(REPLACE "\n" ";" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES " T ([A-Za-z_][A-Za-z0-9_]*)$")
    message(FATAL_ERROR "${LIBRARY} exports more than functions:\n${symbols}")
  endif()
  list(APPEND found ${CMAKE_MATCH_1})
endforeach()
list(SORT found)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "expected the exports ${expected} of ${LIBRARY}, found:\n${symbols}")
endif()
