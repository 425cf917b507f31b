# The icon: make_icons draws it at every size of tools/common/icon_sizes.h into icons/icon-N.png and icons/vorlane.ico
# (every size, the Windows program's resource), and the window's sizes as C++ arrays that vorlane_core links (the
# program needs no icon file at run time).
add_generator(make_icons DEPENDS tools/common/icon_sizes.h LIBRARIES png)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/common/icon_sizes.h)
file(STRINGS tools/common/icon_sizes.h VORLANE_ICON_SIZES REGEX "^const int iconSizes\\[\\] = ")
string(REGEX REPLACE ".*{([0-9, ]*)}.*" "\\1" VORLANE_ICON_SIZES "${VORLANE_ICON_SIZES}")
string(REPLACE ", " ";" VORLANE_ICON_SIZES "${VORLANE_ICON_SIZES}")
file(STRINGS tools/common/icon_sizes.h largest REGEX "^const int windowIconLargest = ")
string(REGEX MATCH "= ([0-9]+)" largest "${largest}")
set(largest ${CMAKE_MATCH_1})
set(VORLANE_WINDOW_ICON_SIZES) # the sizes the window carries, for the tests
foreach(size ${VORLANE_ICON_SIZES})
  if(size LESS_EQUAL largest)
    list(APPEND VORLANE_WINDOW_ICON_SIZES ${size})
  endif()
endforeach()

set(VORLANE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VORLANE_ICON_FILES)
foreach(size ${VORLANE_ICON_SIZES})
  list(APPEND VORLANE_ICON_FILES ${VORLANE_ICON_DIR}/icon-${size}.png)
endforeach()
# The browser page's app icons (its manifest names them), drawn by the same command.
file(STRINGS tools/common/icon_sizes.h page_sizes REGEX "^const int pageIconSizes\\[\\] = ")
string(REGEX REPLACE ".*{([0-9, ]*)}.*" "\\1" page_sizes "${page_sizes}")
string(REPLACE ", " ";" page_sizes "${page_sizes}")
set(VORLANE_PAGE_ICON_FILES)
foreach(size ${page_sizes})
  list(APPEND VORLANE_PAGE_ICON_FILES ${VORLANE_ICON_DIR}/icon-${size}.png)
endforeach()
file(STRINGS tools/common/icon_sizes.h ico_name REGEX "^const char windowsIconFile\\[\\] = ")
string(REGEX REPLACE ".*= \"([^\"]*)\".*" "\\1" ico_name "${ico_name}")
set(VORLANE_ICO ${VORLANE_ICON_DIR}/${ico_name})
set(VORLANE_WINDOW_ICONS ${CMAKE_BINARY_DIR}/generated/program_icons.cpp)
add_custom_command(OUTPUT ${VORLANE_ICON_FILES} ${VORLANE_PAGE_ICON_FILES} ${VORLANE_ICO} ${VORLANE_WINDOW_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLANE_ICON_DIR} ${CMAKE_BINARY_DIR}/generated
  COMMAND ${make_icons_COMMAND} ${VORLANE_ICON_DIR} ${VORLANE_WINDOW_ICONS}
  DEPENDS ${make_icons_COMMAND}
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${VORLANE_ICON_FILES} ${VORLANE_PAGE_ICON_FILES} ${VORLANE_ICO} ${VORLANE_WINDOW_ICONS})
# The core compiles the generated file: it waits for the one target that makes it, so the command never runs twice.
target_sources(vorlane_core PRIVATE ${VORLANE_WINDOW_ICONS})
add_dependencies(vorlane_core icons)
