# The generators the build runs (make_textures, make_icons): built for the build machine, also in a cross build,
# where a cross-built one would need the emulator. What they write is the same bytes for either system.
# add_generator(NAME SOURCES source... DEPENDS header... LIBRARIES host-library...) builds tools/NAME.cpp with the
# sources and sets NAME_COMMAND to what a custom command runs.
if(CMAKE_CROSSCOMPILING)
  find_program(HOST_CXX NAMES c++ g++ REQUIRED)
endif()

function(add_generator name)
  cmake_parse_arguments(PARSE_ARGV 1 generator "" "" "SOURCES;DEPENDS;LIBRARIES")
  if(CMAKE_CROSSCOMPILING)
    set(program ${CMAKE_BINARY_DIR}/host/${name})
    list(TRANSFORM generator_LIBRARIES PREPEND -l OUTPUT_VARIABLE link_flags)
    list(TRANSFORM generator_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    add_custom_command(OUTPUT ${program}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
      COMMAND ${HOST_CXX} -std=c++17 -O2 -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR}/tools/common
        ${CMAKE_SOURCE_DIR}/tools/${name}.cpp ${sources} -o ${program} ${link_flags}
      DEPENDS tools/${name}.cpp ${generator_SOURCES} ${generator_DEPENDS}
      COMMENT "Building ${name} for the build machine")
    set(${name}_COMMAND ${program} PARENT_SCOPE)
  else()
    add_executable(${name} tools/${name}.cpp ${generator_SOURCES})
    target_include_directories(${name} PRIVATE src)
    target_link_libraries(${name} PRIVATE vorlane_tool_common ${generator_LIBRARIES})
    set(${name}_COMMAND ${name} PARENT_SCOPE)
  endif()
endfunction()
