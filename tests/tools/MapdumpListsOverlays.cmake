# mapdump over a map with an overlay map: the base map's objects, then the overlay's with
# their ids tagged with the overlay's index 0.
#   cmake -DMAPMAKE=<program> -DMAPDUMP=<program> -DTOWN=<Bramwick.town>
#         -DOVERLAY=<Cameras.town> -DWORK=<scratch folder> -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/poi")
foreach(step "${TOWN};${WORK}/Bramwick" "${OVERLAY};${WORK}/poi/Cameras.ovm")
    list(GET step 0 description)
    list(GET step 1 output)
    execute_process(COMMAND "${MAPMAKE}" "${description}" "${output}"
                    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "mapmake ${output} answered ${status}: ${error}")
    endif()
endforeach()
execute_process(COMMAND "${MAPDUMP}" "${WORK}/Bramwick" -overlay "${WORK}/poi/Cameras.ovm"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mapdump answered ${status}: ${error}")
endif()
string(FIND "${out}" "\"Main Street\"" street)
string(REGEX MATCH "\n([0-9]+) type 7010 point overlay 0 id ([0-9]+) \"Mainz Camera\"" camera
       "${out}")
if(street EQUAL -1 OR camera STREQUAL "")
    message(FATAL_ERROR "mapdump does not list the base street and the tagged camera:\n${out}")
endif()
string(FIND "${out}" "${camera}" cameraAt)
if(cameraAt LESS street)
    message(FATAL_ERROR "the overlay's objects come before the base map's:\n${out}")
endif()
# The tagged id is the overlay bit (134217728) plus the overlay's own id, index 0.
math(EXPR tagged "134217728 + ${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL tagged)
    message(FATAL_ERROR "id ${CMAKE_MATCH_1} is not the tagged ${tagged}:\n${out}")
endif()
# Without the overlay no overlay object is listed.
execute_process(COMMAND "${MAPDUMP}" "${WORK}/Bramwick" RESULT_VARIABLE status
                OUTPUT_VARIABLE plain)
string(FIND "${plain}" "overlay" any)
if(NOT status EQUAL 0 OR NOT any EQUAL -1)
    message(FATAL_ERROR "mapdump without overlays (${status}):\n${plain}")
endif()
# A missing overlay file is a clear error.
execute_process(COMMAND "${MAPDUMP}" "${WORK}/Bramwick" -overlay "${WORK}/poi/None.ovm"
                RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 1 OR NOT error MATCHES "no such file")
    message(FATAL_ERROR "a missing overlay gave ${status}: ${error}")
endif()
