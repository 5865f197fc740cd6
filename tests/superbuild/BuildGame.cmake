# Configures the project beside this file, which adds the game with add_subdirectory,
# builds the game's target in it, and checks that the game kept to itself the settings
# that belong to the project on top (here: packaging).
#   cmake -DGAME_SOURCE_DIR=<the game's sources> -DWORK_DIR=<a build folder> -P BuildGame.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK_DIR} -DGAME_SOURCE_DIR=${GAME_SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${WORK_DIR} --target tethermoon -j 2)
if(NOT EXISTS ${WORK_DIR}/tethermoon/tethermoon)
  message(FATAL_ERROR "no game program in ${WORK_DIR}/tethermoon")
endif()
if(EXISTS ${WORK_DIR}/CPackConfig.cmake)
  message(FATAL_ERROR "the included game set up packaging for the project on top")
endif()
