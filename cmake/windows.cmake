# The Windows program: vorlane.exe, a window program whose file carries the icon; what the zip holds beside it
# (textures/, fonts/, locale/, the README and the licence); `cpack -G ZIP` in the build folder makes
# vorlane-VERSION-win64.zip of it. Then its tests under Wine.

# The window backend and its loop turn: the program links them, and so do the tests, since the core calls them.
add_library(vorlane_window_win32 STATIC src/platform/window_win32.cpp src/platform/window_loop.cpp)
target_link_libraries(vorlane_window_win32 PUBLIC vorlane_core gdi32)
set(WINDOWS_PROGRAM_LIBRARIES "$<LINK_GROUP:RESCAN,vorlane_core,vorlane_window_win32>")

# The icon Explorer shows for the file; the window takes the same pixels from the core.
enable_language(RC)
set(VORLANE_RESOURCE ${CMAKE_BINARY_DIR}/generated/vorlane.rc)
file(GENERATE OUTPUT ${VORLANE_RESOURCE} CONTENT "1 ICON \"${VORLANE_ICO}\"\n")
set_source_files_properties(${VORLANE_RESOURCE} PROPERTIES OBJECT_DEPENDS ${VORLANE_ICO})

add_executable(vorlane WIN32 src/app/main.cpp ${VORLANE_RESOURCE})
target_link_libraries(vorlane PRIVATE ${WINDOWS_PROGRAM_LIBRARIES})
add_dependencies(vorlane textures catalogues fonts icons)

# The zip's folder: everything beside the program, which finds it there.
install(TARGETS vorlane RUNTIME DESTINATION .)
install(FILES ${TEXTURE_FILES} DESTINATION textures)
install(FILES ${VORLANE_FONT_FILES} DESTINATION fonts)
install(FILES README.md DESTINATION . RENAME README.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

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
