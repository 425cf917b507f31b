# The version and the window class are the program's own: read from its header, for the packages and the install.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/app.h)
file(STRINGS src/app/app.h VORLANE_VERSION REGEX "^const char programVersion\\[\\] = ")
string(REGEX REPLACE ".*\"Vorlane v([0-9.]+)\".*" "\\1" VORLANE_VERSION "${VORLANE_VERSION}")
file(STRINGS src/app/app.h VORLANE_WM_CLASS REGEX "^const char windowClassName\\[\\] = ")
string(REGEX REPLACE ".*= \"([^\"]*)\".*" "\\1" VORLANE_WM_CLASS "${VORLANE_WM_CLASS}")
