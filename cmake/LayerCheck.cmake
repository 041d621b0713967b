# A library's every object linked into a program with only the libraries it
# stands on: a call into a folder it does not stand on is then an undefined
# reference, and the build stops, whether or not the game's program happens
# to pull that object in.
set(TOVRANDEL_LAYER_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/layer_check_main.cpp)
set(TOVRANDEL_LAYER_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/layer_includes.cmake)

function(tovrandel_layer_check library)
  add_executable(${library}_layer_check ${TOVRANDEL_LAYER_CHECK_MAIN})
  target_link_libraries(${library}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  add_dependencies(${library}_layer_check tovrandel_layer_includes)
endfunction()

# The same at include level, where a header's inline code would slip past
# the linker: layer_includes.cmake reads every #include of the layers'
# folders, once at the first build and again whenever one of their files
# changes (about 0.1 s), in every build, Windows' too.
function(tovrandel_include_check)
  set(patterns)
  foreach(folder IN ITEMS runtime ui app board fleet play savegame)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(stamp ${PROJECT_BINARY_DIR}/layer_includes.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${TOVRANDEL_LAYER_INCLUDES}
    DEPENDS ${TOVRANDEL_LAYER_INCLUDES} ${sources}
    COMMENT "Checking the layers' includes"
    VERBATIM)
  add_custom_target(tovrandel_layer_includes ALL DEPENDS ${stamp})
endfunction()
