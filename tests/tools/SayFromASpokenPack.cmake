# say on a voice pack of real speech: espeak-ng speaks two prompts, oggenc encodes them,
# sfspack packs them into "deutsch_sound.sfs"; a beeped sentence then plays its prompt
# between the amplifier codes 1 and 0 into a WAV file, and a pack that is missing is refused.
#   cmake -DSAY=<program> -DSFSPACK=<program> -DWORK=<scratch folder> -P <this file>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/prompts")
foreach(prompt IN ITEMS lauter Attention)
    execute_process(COMMAND espeak-ng -w "${WORK}/${prompt}.wav" "${prompt}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "espeak-ng answered ${status}")
    endif()
    execute_process(COMMAND oggenc -Q -o "${WORK}/prompts/${prompt}.ogg" "${WORK}/${prompt}.wav"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "oggenc answered ${status}")
    endif()
endforeach()
execute_process(COMMAND "${SFSPACK}" pack "${WORK}/prompts" "${WORK}/deutsch_sound.sfs"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sfspack answered ${status}")
endif()

execute_process(COMMAND "${SAY}" "${WORK}" deutsch "[Beep] [lauter][EOF]" "${WORK}/out.wav"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "say answered ${status}: ${error}${out}")
endif()
if(NOT out MATCHES "^NAT1: 1\nprompt: ([0-9]+) bytes, 22050 Hz, 1 channel\\(s\\)\nNAT1: 0\n")
    message(FATAL_ERROR "not one prompt between the amplifier codes:\n${out}")
endif()
set(pcm "${CMAKE_MATCH_1}")
file(SIZE "${WORK}/out.wav" size)
math(EXPR expected "44 + ${pcm}")
if(NOT size EQUAL expected)
    message(FATAL_ERROR "out.wav holds ${size} bytes, not the header and ${pcm} bytes of PCM")
endif()
# Vorbis keeps the sample count: as long as what espeak-ng spoke.
file(SIZE "${WORK}/lauter.wav" spoken)
math(EXPR spokenPcm "${spoken} - 44")
if(NOT pcm EQUAL spokenPcm)
    message(FATAL_ERROR "decoded ${pcm} bytes of the ${spokenPcm} spoken")
endif()

execute_process(COMMAND "${SAY}" "${WORK}" english "[Attention][EOF]" "${WORK}/none.wav"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(status EQUAL 0 OR NOT error MATCHES "no voice pack english_waves.sfs or english_sound.sfs")
    message(FATAL_ERROR "a missing pack was not refused (${status}): ${error}")
endif()
