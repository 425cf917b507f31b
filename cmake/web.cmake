# The browser build past the shared part: the headless WebGL backend, and on it the subset's conformance page
# (every reference view rendered through the subset, compared with Mesa's pictures by tests/web/test_gl_visual.py),
# its state tests and the benchmark page. Pages are .js files beside a page of our own (tests/web/*.html).
add_library(vorlane_headless STATIC src/platform/headless_web.cpp src/platform/headless_loop.cpp)
target_link_libraries(vorlane_headless PUBLIC vorlane_core)

# The textures and the font, packed as the program finds them on the desktop: beside it in the build folder.
set(WEB_DATA_OPTIONS
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/textures@/textures"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
set(WEB_PAGE_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=[callMain]")

# web_page(NAME SOURCES... [DATA]) builds NAME.js (and .wasm, .data) beside NAME.html copied from tests/web.
function(web_page name)
  cmake_parse_arguments(PARSE_ARGV 1 page "DATA" "" "SOURCES")
  add_executable(${name} ${page_SOURCES})
  set_target_properties(${name} PROPERTIES SUFFIX .js)
  target_link_libraries(${name} PRIVATE vorlane_headless vorlane_tool_common)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/web)
  target_link_options(${name} PRIVATE ${WEB_PAGE_OPTIONS})
  if(page_DATA)
    target_link_options(${name} PRIVATE ${WEB_DATA_OPTIONS})
    add_dependencies(${name} textures fonts)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/tests/web/page.html ${CMAKE_BINARY_DIR}/${name}.html @ONLY)
endfunction()

web_page(gl_views DATA SOURCES tests/web/gl_views.cpp)
web_page(gl_state SOURCES tests/web/gl_state.cpp)
# The benchmark page, run by tests/web/bench_gl.py; it shares bench's yardsticks.
web_page(gl_bench DATA SOURCES tests/web/gl_bench.cpp)
target_include_directories(gl_bench PRIVATE ${CMAKE_SOURCE_DIR}/tools)

# The pages compare with the desktop's reference pictures, reached from the build folder.
configure_file(tests/web/compare.js ${CMAKE_BINARY_DIR}/compare.js COPYONLY)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests/visual ${CMAKE_BINARY_DIR}/visual SYMBOLIC)

# The program for the page, its data and the zip.
include(cmake/web_program.cmake)
