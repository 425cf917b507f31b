# The install record and the uninstall target: every install from this build folder adds the files it put in place
# and the folders it had to create to a record; `uninstall` removes those files, then those folders when empty.
# Included before any other install rule, so the first step below runs before anything is copied.
# Staged installs (DESTDIR set, as cpack does) are left out: a package manager removes those.

# VORLANE_INSTALL_RECORD in the environment moves the record (the tests use their own, not the developer's).
set(VORLANE_DEFAULT_INSTALL_RECORD ${CMAKE_BINARY_DIR}/install_record.txt)

# First install step: the destination folders named in the install scripts that do not exist yet, with every missing
# folder above them, are the ones this install creates.
install(CODE [[
  set(vorlane_created_folders "")
  if("$ENV{DESTDIR}" STREQUAL "")
    set(scripts "${CMAKE_CURRENT_LIST_FILE}")
    while(scripts)
      list(POP_FRONT scripts script)
      file(STRINGS "${script}" lines REGEX "file\\(INSTALL .*DESTINATION \"|include\\(\".*cmake_install\\.cmake\"\\)")
      foreach(line IN LISTS lines)
        if(line MATCHES "include\\(\"(.*cmake_install\\.cmake)\"\\)")
          list(APPEND scripts "${CMAKE_MATCH_1}")
        elseif(line MATCHES "DESTINATION \"([^\"]*)\"")
          string(CONFIGURE "${CMAKE_MATCH_1}" folder)
          # The install script runs without policies: no IN_LIST here.
          list(FIND vorlane_created_folders "${folder}" known)
          while(NOT IS_DIRECTORY "${folder}" AND known EQUAL -1)
            list(APPEND vorlane_created_folders "${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
            list(FIND vorlane_created_folders "${folder}" known)
          endwhile()
        endif()
      endforeach()
    endwhile()
  endif()
]])

# Last install step (deferred to the end of this folder's rules): the record gains what this install did.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL install CODE "
  set(record \"\$ENV{VORLANE_INSTALL_RECORD}\")
  if(record STREQUAL \"\")
    set(record \"${VORLANE_DEFAULT_INSTALL_RECORD}\")
  endif()
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    set(lines \"\")
    if(EXISTS \"\${record}\")
      file(STRINGS \"\${record}\" lines)
    endif()
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      list(APPEND lines \"file \${file}\")
    endforeach()
    foreach(folder IN LISTS vorlane_created_folders)
      list(APPEND lines \"folder \${folder}\")
    endforeach()
    list(REMOVE_DUPLICATES lines)
    list(JOIN lines \"\\n\" text)
    file(WRITE \"\${record}\" \"\${text}\\n\")
  endif()
")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORD=${VORLANE_DEFAULT_INSTALL_RECORD} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall_script.cmake
  COMMENT "Removing what was installed from this build folder"
  VERBATIM)
