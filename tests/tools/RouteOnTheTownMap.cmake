# route on the fixture town's routing data, through the routing engine: the direct route along
# Main Street, Station Road and Harbour Road, the same through a via point up Mill Lane, and a
# target off the network.
#   cmake -DMAPMAKE=<program> -DROUTE=<program> -DTOWN=<Bramwick.town> -DWORK=<scratch folder>
#         -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${MAPMAKE}" "${TOWN}" "${WORK}/Bramwick" RESULT_VARIABLE status
                ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mapmake answered ${status}: ${error}")
endif()
set(data "${WORK}/Bramwick/Route.rd")

execute_process(COMMAND "${ROUTE}" "${data}" 13.4000 52.5000 13.4900 52.5200
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "route answered ${status}: ${error}${out}")
endif()
if(NOT out MATCHES "link 2 [^\n]*\n  link 4 [^\n]*\n  link 8 [^\n]*\n  link 12 ")
    message(FATAL_ERROR "not Main Street, Station Road and Harbour Road in order:\n${out}")
endif()
if(NOT out MATCHES "route: result 8 \\(route calculated\\), 0 via points, length 6995 m, time [0-9]+ s, 4 elements")
    message(FATAL_ERROR "the route's totals are missing:\n${out}")
endif()

# Through the end of Church Walk: up Mill Lane and back, then on to the harbour.
execute_process(COMMAND "${ROUTE}" "${data}" 13.4000 52.5000 13.4050 52.5100 13.4900 52.5200
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0
   OR NOT out MATCHES "link 2 [^\n]*\n  link 6 [^\n]*\n  link 11 [^\n]*\n  link 10 [^\n]*\n  link 7 [^\n]*\n  link 4 "
   OR NOT out MATCHES "result 8 \\(route calculated\\), 1 via points, length 9885 m, time [0-9]+ s, 8 elements")
    message(FATAL_ERROR "the route through the via point (${status}):\n${out}")
endif()

# A target far from every road is a clear failure.
execute_process(COMMAND "${ROUTE}" "${data}" 13.4000 52.5000 14.9000 53.9000
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 1 OR NOT out MATCHES "result 3 \\(target not usable\\)")
    message(FATAL_ERROR "an unplaceable target gave ${status}:\n${out}")
endif()
# Bad arguments give the usage.
execute_process(COMMAND "${ROUTE}" "${data}" 13.4000 52.5000 east 52.52
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 2 OR NOT error MATCHES "usage")
    message(FATAL_ERROR "bad arguments gave ${status}: ${error}")
endif()
