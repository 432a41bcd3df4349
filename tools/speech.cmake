# The picture lessons' spoken descriptions are spoken at build time by espeak-ng (installed by
# tools/install-deps.sh) into content/sounds/, beside the synthesised sounds; `sounds` depends on them,
# so whatever plays the sounds has the speech too.
find_program(LP_ESPEAK espeak-ng REQUIRED)

set(LP_SPEECH_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gen_speech.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LP_SPEECH_SCRIPT})
execute_process(COMMAND ${Python3_EXECUTABLE} ${LP_SPEECH_SCRIPT} --list
                OUTPUT_VARIABLE LP_SPEECH_LIST RESULT_VARIABLE LP_SPEECH_LIST_RESULT)
if(NOT LP_SPEECH_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/gen_speech.py --list failed")
endif()
string(REGEX MATCHALL "[^\n]+" LP_SPEECH_NAMES "${LP_SPEECH_LIST}")
set(LP_SPEECH_FILES)
foreach(name ${LP_SPEECH_NAMES})
  list(APPEND LP_SPEECH_FILES ${LP_SOUND_DIR}/${name}.wav)
endforeach()

add_custom_command(OUTPUT ${LP_SPEECH_FILES}
                   COMMAND ${Python3_EXECUTABLE} ${LP_SPEECH_SCRIPT} ${LP_SOUND_DIR}
                   DEPENDS ${LP_SPEECH_SCRIPT}
                   COMMENT "Speaking the picture lessons' descriptions into content/sounds"
                   VERBATIM)
add_custom_target(speech DEPENDS ${LP_SPEECH_FILES})
add_dependencies(sounds speech)
