# The program for the page: site/ in the build folder holds the page (web/), vorlane.js, vorlane.wasm and
# vorlane.data with the program's folder packed in it (font and its licence, catalogues), the texture maker's
# vorlane-textures.wasm and its worker's script, the favicon and the licences; the web_zip target makes vorlane-VERSION-web.zip of it. Any static web server serves site/.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
# The folder the program finds as its own (executableFolder in system_posix.cpp): everything beside it as in a build.
set(WEB_PROGRAM_FOLDER /vorlane)

# The textures are not packed: the page makes them with the texture maker's own small program, vorlane-textures.wasm
# (src/app/page_textures.cpp), in a worker while the main program loads, the same bytes as the build's textures/, and
# writes them into the program's folder before main. Standalone: the page's script instantiates it without glue.
add_library(vorlane_texture_maker STATIC ${TEXTURE_MAKER_SOURCES})
target_include_directories(vorlane_texture_maker PUBLIC ${CMAKE_SOURCE_DIR}/src)
# Built for speed: the textures are made before the first frame, twice as fast as at -Os.
target_compile_options(vorlane_texture_maker PRIVATE -O3)
add_executable(vorlane_textures src/app/page_textures.cpp)
set_target_properties(vorlane_textures PROPERTIES OUTPUT_NAME vorlane-textures SUFFIX .wasm
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_compile_options(vorlane_textures PRIVATE -O3)
target_link_libraries(vorlane_textures PRIVATE vorlane_texture_maker)
target_link_options(vorlane_textures PRIVATE -O3 -sSTANDALONE_WASM --no-entry -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc "-sEXPORTED_FUNCTIONS=[_vorlaneTextureArchive,_vorlaneTextureArchiveBytes]")
# The worker's script names the maker's digest: the textures a visit keeps are used again only with the same maker.
add_custom_command(OUTPUT ${WEB_SITE}/vorlane-textures.js
  COMMAND ${CMAKE_COMMAND} -DMAKER=$<TARGET_FILE:vorlane_textures> -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/vorlane-textures.js.in
    -DOUTPUT=${WEB_SITE}/vorlane-textures.js -P ${CMAKE_SOURCE_DIR}/cmake/texture_worker.cmake
  DEPENDS vorlane_textures ${CMAKE_SOURCE_DIR}/web/vorlane-textures.js.in ${CMAKE_SOURCE_DIR}/cmake/texture_worker.cmake)
add_executable(vorlane src/app/main.cpp src/platform/window_web.cpp src/platform/window_loop.cpp)
set_target_properties(vorlane PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_link_libraries(vorlane PRIVATE vorlane_core)
# Escape and a refused option end the program as exit does on the desktop; the page says so (Module.onExit).
target_link_options(vorlane PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "-sEXPORTED_RUNTIME_METHODS=[ENV]" "-sEXPORTED_FUNCTIONS=[_main]"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@${WEB_PROGRAM_FOLDER}/fonts"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/locale@${WEB_PROGRAM_FOLDER}/locale")
add_dependencies(vorlane fonts catalogues)
set_property(TARGET vorlane APPEND PROPERTY LINK_DEPENDS ${VORLANE_FONT_FILES} ${VORLANE_CATALOGUES})

# The page and what sits beside it.
set(WEB_PAGE_FILES index.html vorlane-page.js vorlane-keys.js vorlane-touch.js vorlane-page.css vorlane.webmanifest)
set(WEB_SITE_FILES)
foreach(file ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${WEB_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${WEB_SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND WEB_SITE_FILES ${WEB_SITE}/${file})
endforeach()
set(WEB_ICONS)
foreach(icon ${VORLANE_PAGE_ICON_FILES})
  get_filename_component(name ${icon} NAME)
  list(APPEND WEB_ICONS ${WEB_SITE}/${name})
endforeach()
add_custom_command(OUTPUT ${WEB_SITE}/favicon.png ${WEB_ICONS} ${WEB_SITE}/LICENSE.txt ${WEB_SITE}/DejaVu-copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLANE_ICON_DIR}/icon-32.png ${WEB_SITE}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLANE_PAGE_ICON_FILES} ${WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${WEB_SITE}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/fonts/DejaVu-copyright ${WEB_SITE}/DejaVu-copyright.txt
  DEPENDS ${VORLANE_ICON_DIR}/icon-32.png ${VORLANE_PAGE_ICON_FILES} ${CMAKE_SOURCE_DIR}/LICENSE
    ${CMAKE_BINARY_DIR}/fonts/DejaVu-copyright)
list(APPEND WEB_SITE_FILES ${WEB_SITE}/favicon.png ${WEB_ICONS} ${WEB_SITE}/LICENSE.txt ${WEB_SITE}/DejaVu-copyright.txt
  ${WEB_SITE}/vorlane-textures.js)
# The service worker keeps every file of the page, the program's too, in a cache named after the version.
set(WEB_CACHED_NAMES)
foreach(file ${WEB_SITE_FILES} ${WEB_SITE}/vorlane.js ${WEB_SITE}/vorlane.wasm ${WEB_SITE}/vorlane.data
    ${WEB_SITE}/vorlane-textures.wasm)
  get_filename_component(name ${file} NAME)
  list(APPEND WEB_CACHED_NAMES "'${name}'")
endforeach()
list(JOIN WEB_CACHED_NAMES ", " WEB_CACHED_NAMES)
configure_file(${CMAKE_SOURCE_DIR}/web/vorlane-sw.js.in ${WEB_SITE}/vorlane-sw.js @ONLY)
list(APPEND WEB_SITE_FILES ${WEB_SITE}/vorlane-sw.js)
add_custom_target(web_page ALL DEPENDS ${WEB_SITE_FILES})
add_dependencies(web_page vorlane vorlane_textures)

# The zip unpacks into one folder of its own name.
set(WEB_ZIP_NAME vorlane-${VORLANE_VERSION}-web)
set(WEB_ZIP ${CMAKE_BINARY_DIR}/${WEB_ZIP_NAME}.zip)
set(WEB_PROGRAM_FILES ${WEB_SITE}/vorlane.js ${WEB_SITE}/vorlane.wasm ${WEB_SITE}/vorlane.data
  ${WEB_SITE}/vorlane-textures.wasm)
add_custom_command(OUTPUT ${WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/${WEB_ZIP_NAME} ${WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${WEB_ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_SITE_FILES} ${WEB_PROGRAM_FILES} ${CMAKE_BINARY_DIR}/${WEB_ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${WEB_ZIP} --format=zip ${WEB_ZIP_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${WEB_SITE_FILES} vorlane vorlane_textures
  COMMENT "Making ${WEB_ZIP_NAME}.zip")
add_custom_target(web_zip DEPENDS ${WEB_ZIP})
