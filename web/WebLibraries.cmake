# The browser build's libraries, as the same targets the desktop build finds on the system: static
# WebAssembly libraries compiled from Debian's source packages by tools/build-web-libs.sh into
# LP_WEB_LIBS, and the header-only ones taken from the system's include folder.
set(LP_WEB_LIBS "" CACHE PATH "The prefix tools/build-web-libs.sh printed")
if(NOT EXISTS "${LP_WEB_LIBS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "LP_WEB_LIBS must name a folder made by tools/build-web-libs.sh (try `make web`)")
endif()
set(prefix ${LP_WEB_LIBS}/prefix)

# Only these folders of /usr/include are seen, so no header of the build machine's C library leaks in.
set(LP_WEB_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${LP_WEB_HEADERS}/GL)
foreach(dir nlohmann glm KHR)
  file(CREATE_LINK /usr/include/${dir} ${LP_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
file(CREATE_LINK /usr/include/GL/glcorearb.h ${LP_WEB_HEADERS}/GL/glcorearb.h SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LP_WEB_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${LP_WEB_HEADERS})

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${prefix}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${prefix}/lib/libBulletDynamics.a
                      ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${prefix}/include/SDL2 ${LP_WEB_HEADERS})
target_link_libraries(SDL2::SDL2 INTERFACE ${prefix}/lib/libSDL2.a)
add_library(PkgConfig::SDL2_EXTRA INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2_EXTRA SYSTEM INTERFACE ${prefix}/include/SDL2 ${prefix}/include)
target_link_libraries(PkgConfig::SDL2_EXTRA INTERFACE ${prefix}/lib/libSDL2_ttf.a ${prefix}/lib/libSDL2_image.a
                      ${prefix}/lib/libSDL2_mixer.a ${prefix}/lib/libfreetype.a ${prefix}/lib/libpng.a
                      ${prefix}/lib/libz.a SDL2::SDL2)
add_library(OpenGL::GL INTERFACE IMPORTED)

# Debian's emcc finds its JavaScript tools (acorn) only through NODE_PATH, also when the build is started
# by hand rather than through `make web`. ccache is started as LP_CCACHE, with the sloppiness that lets it
# cache the units built against a precompiled header.
set(lp_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${lp_node_env} ${LP_CCACHE})
set(CMAKE_CXX_COMPILER_LAUNCHER ${lp_node_env} ${LP_CCACHE})
set(CMAKE_CXX_LINKER_LAUNCHER ${lp_node_env})
