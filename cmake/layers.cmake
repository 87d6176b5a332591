# Each library sees only the layers below it. Sources include one another as
# "platform/core/text.h", so a library's include root may hold no folder but
# its own: a folder of the build tree in which that one source folder stands,
# linked in. Linking to a lower library adds that library's root, and nothing
# more, so an include that crosses the layers the wrong way fails to build.
#   quadrivo_layer(TARGET FOLDER)   FOLDER: the source folder, e.g. platform/core
function(quadrivo_layer target folder)
  get_filename_component(repo ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${repo}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
