# The layer table (cmake/Layers.txt) as the build checks it: a library or module of a folder
# in the table links only targets of its own folder and of the folders the table lets it use,
# so no layer links one above or beside it and no module links another.
# scripts/check-layers.sh checks the includes against the same table.
function(nodera_check_layers)
  file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/Layers.txt" lines REGEX "^[^# \t]")
  set(folders)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words folder kind)
    list(REMOVE_ITEM words "-")
    set(uses_${folder} ${folder} ${words})
    list(APPEND folders ${folder})
  endforeach()

  # Every target the configuration made, folder by folder.
  set(dirs "${PROJECT_SOURCE_DIR}")
  set(targets)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    get_property(made DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND dirs ${subdirs})
    list(APPEND targets ${made})
  endwhile()

  foreach(target IN LISTS targets)
    nodera_layer_of(${target} folder)
    if(NOT folder IN_LIST folders)
      continue()  # tests, tools and what others make
    endif()
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(entries ${direct} ${interface})
    list(REMOVE_DUPLICATES entries)
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${entry}")
      if(NOT TARGET "${library}")
        continue()  # a system library or an expression
      endif()
      get_target_property(imported ${library} IMPORTED)
      if(imported)
        continue()
      endif()
      nodera_layer_of(${library} used)
      if(used IN_LIST folders AND NOT used IN_LIST uses_${folder})
        message(SEND_ERROR "${target} (${folder}/) links ${library} of ${used}/, "
                           "which cmake/Layers.txt does not let ${folder}/ use")
      endif()
    endforeach()
  endforeach()
endfunction()

# The folder below the project's root that made `target` (an alias: its target's).
function(nodera_layer_of target out)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${dir}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()
