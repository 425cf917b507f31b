# The OpenGL 1.1 subset over WebGL: its GL/gl.h and GL/glu.h come before Emscripten's for every target of the
# browser build, so the render, scene, texture and overlay code compile unchanged against it.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/gl11_webgl/include)
file(GLOB GL11_WEBGL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/gl11_webgl/*.cpp)
add_library(vorlane_gl11_webgl STATIC ${GL11_WEBGL_SOURCES})
target_include_directories(vorlane_gl11_webgl PRIVATE ${CMAKE_SOURCE_DIR}/src)
# WebGL 2 where the browser has it, else WebGL 1, through Emscripten's bindings; no full ES emulation.
target_link_options(vorlane_gl11_webgl INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1)
