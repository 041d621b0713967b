# A library's every object linked into a program with only the libraries it
# stands on: a call into a folder it does not stand on is then an undefined
# reference, and the build stops, whether or not the game's program happens
# to pull that object in.
set(TOVRANDEL_LAYER_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/layer_check_main.cpp)

function(tovrandel_layer_check library)
  add_executable(${library}_layer_check ${TOVRANDEL_LAYER_CHECK_MAIN})
  target_link_libraries(${library}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
