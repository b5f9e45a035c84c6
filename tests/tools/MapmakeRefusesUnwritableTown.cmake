# mapmake on a town description it cannot write (a road far outside the town): exit
# status 1 and a message naming the description line, never an abort.
#   cmake -DMAPMAKE=<program> -DTOWN=<Bramwick.town> -DWORK=<scratch folder> -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${TOWN}" text)
string(REGEX MATCHALL "\n" lines "${text}")
list(LENGTH lines count)
math(EXPR line "${count} + 1")
file(WRITE "${WORK}/far.town" "${text}road \"Far Road\" type 1004 : 13.4 52.5, 170.0 -80.0\n")
execute_process(COMMAND "${MAPMAKE}" "${WORK}/far.town" "${WORK}/out"
                RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "mapmake answered ${status}, not 1: ${error}")
endif()
set(expected "line ${line}: road \"Far Road\" on level 0: cannot be written")
string(FIND "${error}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "mapmake's message does not name the line (${expected}): ${error}")
endif()
if(EXISTS "${WORK}/out")
    message(FATAL_ERROR "mapmake left an output folder behind")
endif()
file(REMOVE_RECURSE "${WORK}")
