# The game's sounds are synthesised at build time into content/sounds/ (where *.wav is git-ignored), so
# the content reader finds them beside the scenes. Programs and tests that play them depend on `sounds`.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(LP_SOUND_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gen_sounds.py)
set(LP_SOUND_DIR ${PROJECT_SOURCE_DIR}/content/sounds)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LP_SOUND_SCRIPT})

# The outputs are listed by the script itself, so a deleted or newly added sound is rebuilt.
execute_process(COMMAND ${Python3_EXECUTABLE} ${LP_SOUND_SCRIPT} --list
                OUTPUT_VARIABLE LP_SOUND_LIST RESULT_VARIABLE LP_SOUND_LIST_RESULT)
if(NOT LP_SOUND_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/gen_sounds.py --list failed")
endif()
string(REGEX MATCHALL "[^\n]+" LP_SOUND_LINES "${LP_SOUND_LIST}")
set(LP_SOUND_FILES)
foreach(line ${LP_SOUND_LINES})
  string(REGEX MATCH "^[^ ]+" name "${line}")
  list(APPEND LP_SOUND_FILES ${LP_SOUND_DIR}/${name}.wav)
endforeach()

add_custom_command(OUTPUT ${LP_SOUND_FILES}
                   COMMAND ${Python3_EXECUTABLE} ${LP_SOUND_SCRIPT} ${LP_SOUND_DIR}
                   DEPENDS ${LP_SOUND_SCRIPT}
                   COMMENT "Synthesising the game's sounds into content/sounds"
                   VERBATIM)
add_custom_target(sounds ALL DEPENDS ${LP_SOUND_FILES})
