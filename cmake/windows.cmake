# The Windows program: vorlane.exe, a window program whose file carries the icon and its version; what the zip holds
# beside it (textures/, fonts/, locale/, a short README for Windows users and the licences); `cpack -G ZIP` in the
# build folder makes vorlane-VERSION-win64.zip of it. Then its tests under Wine.

# The window backend and its loop turn: the program links them, and so do the tests, since the core calls them.
add_library(vorlane_window_win32 STATIC src/platform/window_win32.cpp src/platform/window_loop.cpp)
target_link_libraries(vorlane_window_win32 PUBLIC vorlane_core gdi32)
set(WINDOWS_PROGRAM_LIBRARIES "$<LINK_GROUP:RESCAN,vorlane_core,vorlane_window_win32>")

# The icon Explorer shows for the file (the window takes the same pixels from the core) and the version in its
# Details, which wants four numbers: 1.0 is 1,0,0,0.
enable_language(RC)
string(REPLACE "." ";" version_numbers ${VORLANE_VERSION})
list(LENGTH version_numbers count)
while(count LESS 4)
  list(APPEND version_numbers 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN version_numbers "," VORLANE_FILE_VERSION)
set(VORLANE_RESOURCE ${CMAKE_BINARY_DIR}/generated/vorlane.rc)
configure_file(data/vorlane.rc.in ${VORLANE_RESOURCE} @ONLY)
set_source_files_properties(${VORLANE_RESOURCE} PROPERTIES OBJECT_DEPENDS ${VORLANE_ICO})

add_executable(vorlane WIN32 src/app/main.cpp ${VORLANE_RESOURCE})
target_link_libraries(vorlane PRIVATE ${WINDOWS_PROGRAM_LIBRARIES})
add_dependencies(vorlane textures catalogues fonts icons)

# The zip's texts, for Notepad: Windows line ends and names ending in .txt.
function(copy_with_crlf source destination)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()
set(VORLANE_ZIP_TEXTS ${CMAKE_BINARY_DIR}/zip-texts)
configure_file(data/README-windows.txt.in ${VORLANE_ZIP_TEXTS}/README.txt @ONLY NEWLINE_STYLE CRLF)
copy_with_crlf(${CMAKE_SOURCE_DIR}/LICENSE ${VORLANE_ZIP_TEXTS}/LICENSE.txt)
copy_with_crlf(${VORLANE_FONT_LICENCE} ${VORLANE_ZIP_TEXTS}/DejaVu-copyright.txt)

# The zip's folder: everything beside the program, which finds it there.
install(TARGETS vorlane RUNTIME DESTINATION .)
install(FILES ${TEXTURE_FILES} DESTINATION textures)
install(FILES ${CMAKE_BINARY_DIR}/fonts/${VORLANE_FONT_FILE} ${VORLANE_ZIP_TEXTS}/DejaVu-copyright.txt
  DESTINATION fonts)
install(FILES ${VORLANE_ZIP_TEXTS}/README.txt ${VORLANE_ZIP_TEXTS}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vorlane)
set(CPACK_PACKAGE_VERSION ${VORLANE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlane authors")
set(CPACK_PACKAGE_FILE_NAME vorlane-${VORLANE_VERSION}-win64)
# Unpacked, the zip gives one folder of that name, not files strewn where it lands.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/windows)
endif()
