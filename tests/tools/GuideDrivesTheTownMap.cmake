# guide on the sample town: a route down Mill Lane, left into Main Street and on along
# Station Road, driven by simulation with a voice pack espeak-ng speaks: the advices in
# order with Main Street's signpost towards Station Road and its limit in miles an hour,
# the arrival, and what was said in a WAV file; a missing pack and bad arguments refused.
#   cmake -DGUIDE=<program> -DMAPMAKE=<program> -DSFSPACK=<program> -DTOWN=<town>
#         -DWORK=<scratch folder> -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/prompts")
execute_process(COMMAND "${MAPMAKE}" "${TOWN}" "${WORK}/Bramwick" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mapmake answered ${status}")
endif()
foreach(prompt IN ITEMS In Now TurnLeft Destination DestinationReached 800m 300m)
    execute_process(COMMAND espeak-ng -w "${WORK}/prompts/${prompt}.wav" "${prompt}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "espeak-ng answered ${status}")
    endif()
endforeach()
execute_process(COMMAND "${SFSPACK}" pack "${WORK}/prompts" "${WORK}/english_waves.sfs"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sfspack answered ${status}")
endif()

execute_process(COMMAND "${GUIDE}" "${WORK}/Bramwick/Bramwick.lvl" 13.41,52.508 13.45,52.505
                        "${WORK}/drive.wav" -voice "${WORK}" english
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "guide answered ${status}: ${error}${out}")
endif()
set(expected
    "route: result 8, [0-9]+ m\n"
    ".*advice: \\[In\\] \\[800m\\] \\[TurnLeft\\] \\| Turn left Main Street\n"
    "signpost: B 96 \\[Eastfield\\] to Station Road\n"
    "advice: \\[In\\] \\[300m\\] \\[TurnLeft\\] \\| Turn left Main Street\n"
    "advice: \\[Now\\] \\[TurnLeft\\] \\| Turn left Main Street\n"
    "speed limit: 50 mph\n"
    ".*advice: \\[DestinationReached\\]@ \\| Destination reached Station Road\n"
    "destination reached\n"
    ".*drive.wav: ([0-9]+) prompt\\(s\\)\n$")
string(CONCAT expected ${expected})
if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "not the drive's advices, signpost and limit in order:\n${out}")
endif()
set(prompts "${CMAKE_MATCH_1}")
if(prompts LESS 7)
    message(FATAL_ERROR "only ${prompts} prompts were played:\n${out}")
endif()
file(SIZE "${WORK}/drive.wav" size)
if(size LESS 10000)
    message(FATAL_ERROR "drive.wav holds ${size} bytes")
endif()

execute_process(COMMAND "${GUIDE}" "${WORK}/Bramwick/Bramwick.lvl" 13.41,52.508 13.45,52.505
                        "${WORK}/none.wav" -voice "${WORK}" deutsch
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT status EQUAL 1 OR NOT error MATCHES "no voice pack deutsch_waves.sfs or deutsch_sound.sfs")
    message(FATAL_ERROR "a missing pack was not refused (${status}): ${error}")
endif()
execute_process(COMMAND "${GUIDE}" "${WORK}/Bramwick/Bramwick.lvl" 13.41 52.508 "${WORK}/x.wav"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "bad arguments answered ${status}")
endif()
