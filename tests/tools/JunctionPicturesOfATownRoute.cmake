# junction on the fixture town: the route from the west end of Main Street up Mill Lane has a
# left turn and the arrival, each written as a picture; a bad position is refused.
#   cmake -DMAPMAKE=<program> -DJUNCTION=<program> -DTOWN=<Bramwick.town>
#         -DWORK=<scratch folder> -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${MAPMAKE}" "${TOWN}" "${WORK}/Bramwick" RESULT_VARIABLE status
                ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mapmake answered ${status}: ${error}")
endif()
execute_process(COMMAND "${JUNCTION}" "${WORK}/Bramwick/Route.rd" 13.40,52.50 13.41,52.51
                        "${WORK}/pictures"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "junction answered ${status}: ${error}${out}")
endif()
if(NOT out MATCHES "01  Turn left  type 0 exit 270[^\n]*\n02  Destination reached@  type 11 ")
    message(FATAL_ERROR "not the left turn and the arrival:\n${out}")
endif()
foreach(picture 01.png 02.png)
    file(READ "${WORK}/pictures/${picture}" head LIMIT 8 HEX)
    if(NOT head STREQUAL "89504e470d0a1a0a")
        message(FATAL_ERROR "${picture} is no PNG file")
    endif()
endforeach()
execute_process(COMMAND "${JUNCTION}" "${WORK}/Bramwick/Route.rd" 13.40 52.50 "${WORK}/x"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "a position without its comma answered ${status}, not 2")
endif()
