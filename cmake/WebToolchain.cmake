# The browser build: emscripten's own toolchain, with the libraries our web build made with emcc (SDL2,
# Bullet) and the header-only ones staged from Debian's packages (tools/web.sh), all under one prefix.
# Nothing from the host's /usr/include reaches the compiler: its C library is not the browser's.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(ROLLBOMB_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" CACHE PATH
    "SDL2, Bullet and the staged headers for the browser build (made by tools/web.sh)")
get_filename_component(ROLLBOMB_WEB_PREFIX "${ROLLBOMB_WEB_PREFIX}" ABSOLUTE)
# Ours first: emscripten's own SDL2 package would fetch its port at build time, which we never do.
list(PREPEND CMAKE_FIND_ROOT_PATH "${ROLLBOMB_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${ROLLBOMB_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
