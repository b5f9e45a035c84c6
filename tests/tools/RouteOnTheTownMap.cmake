# route on the fixture town's routing data, through the routing engine: the direct route along
# Main Street, Station Road and Harbour Road, the same through a via point up Mill Lane, and a
# target off the network; with the town's map beside the data (the elements then carry their
# shapes, and the legs join at the via point), with the route data alone, and in a container
# of their own.
#   cmake -DMAPMAKE=<program> -DROUTE=<program> -DSFSPACK=<program> -DTOWN=<Bramwick.town>
#         -DWORK=<scratch folder> -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${MAPMAKE}" "${TOWN}" "${WORK}/Bramwick" RESULT_VARIABLE status
                ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mapmake answered ${status}: ${error}")
endif()
set(data "${WORK}/Bramwick/Route.rd")
# The route data alone, without the map.
file(MAKE_DIRECTORY "${WORK}/RouteOnly")
file(GLOB route_files "${WORK}/Bramwick/Route.rd" "${WORK}/Bramwick/Net0.*")
file(COPY ${route_files} DESTINATION "${WORK}/RouteOnly")
set(alone "${WORK}/RouteOnly/Route.rd")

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

# The elements' shapes come from the map: Main Street's first piece ends where Mill Lane
# leaves it, Station Road runs whole through its middle point.
if(NOT out MATCHES "link 2 length 675 m [^\n]* shape 2 points 13.400000 52.500000 to 13.410000 52.500000\n"
   OR NOT out MATCHES "link 8 [^\n]* shape 3 points 13.420000 52.505001 to 13.470000 52.506001\n")
    message(FATAL_ERROR "the elements' shapes are missing:\n${out}")
endif()
execute_process(COMMAND "${ROUTE}" "${alone}" 13.4000 52.5000 13.4900 52.5200
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR out MATCHES "shape"
   OR NOT out MATCHES "link 2 [^\n]*\n  link 4 [^\n]*\n  link 8 [^\n]*\n  link 12 "
   OR NOT out MATCHES "result 8 \\(route calculated\\), 0 via points, length 6995 m")
    message(FATAL_ERROR "the route on the route data alone (${status}):\n${out}")
endif()

# Through the end of Church Walk, on the route data alone: up Mill Lane and back, then on to
# the harbour.
execute_process(COMMAND "${ROUTE}" "${alone}" 13.4000 52.5000 13.4050 52.5100 13.4900 52.5200
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0
   OR NOT out MATCHES "link 2 [^\n]*\n  link 6 [^\n]*\n  link 11 [^\n]*\n  link 10 [^\n]*\n  link 7 [^\n]*\n  link 4 "
   OR NOT out MATCHES "result 8 \\(route calculated\\), 1 via points, length 9885 m, time [0-9]+ s, 8 elements")
    message(FATAL_ERROR "the route through the via point (${status}):\n${out}")
endif()
# With the map the legs' shapes tell that the route turns back at the end of Church Walk: it
# still drives to the via point and back, as on the route data alone.
execute_process(COMMAND "${ROUTE}" "${data}" 13.4000 52.5000 13.4050 52.5100 13.4900 52.5200
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0
   OR NOT out MATCHES "link 2 [^\n]*\n  link 6 [^\n]*\n  link 11 [^\n]*\n  link 10 [^\n]*\n  link 7 [^\n]*\n  link 4 "
   OR NOT out MATCHES "result 8 \\(route calculated\\), 1 via points, length 9885 m, time [0-9]+ s, 8 elements")
    message(FATAL_ERROR "the route through the via point on the map (${status}):\n${out}")
endif()

# A map container that holds only the route data and its MapInfo.txt routes without shapes.
file(MAKE_DIRECTORY "${WORK}/RouteContainer")
file(COPY ${route_files} DESTINATION "${WORK}/RouteContainer")
file(WRITE "${WORK}/RouteContainer/MapInfo.txt" "[VOVImport]\nVersion=5.0\n")
execute_process(COMMAND "${SFSPACK}" pack "${WORK}/RouteContainer" "${WORK}/RouteOnly.map"
                RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sfspack answered ${status}: ${error}")
endif()
execute_process(COMMAND "${ROUTE}" "${WORK}/RouteOnly.map" 13.4000 52.5000 13.4900 52.5200
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR out MATCHES "shape"
   OR NOT out MATCHES "link 2 [^\n]*\n  link 4 [^\n]*\n  link 8 [^\n]*\n  link 12 "
   OR NOT out MATCHES "result 8 \\(route calculated\\), 0 via points, length 6995 m")
    message(FATAL_ERROR "the route on a container of route data (${status}): ${error}\n${out}")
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
