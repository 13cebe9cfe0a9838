# The game as a web page: site/ holds everything a browser loads (the page, the program, its content in
# one package, the manifest, the icons and the service worker), and works from any path it is served at.
set(ROLLBOMB_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
set(WEB_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/web)

add_executable(rollbomb_web main.cpp)
target_link_libraries(rollbomb_web PRIVATE rollbomb_app)
set_target_properties(rollbomb_web PROPERTIES OUTPUT_NAME rollbomb RUNTIME_OUTPUT_DIRECTORY ${ROLLBOMB_SITE})
target_link_options(rollbomb_web PRIVATE
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=64MB
    # The saves' storage first: the page's part uses it.
    "SHELL:--pre-js ${WEB_SOURCE}/storage.js" "SHELL:--pre-js ${WEB_SOURCE}/page.js"
    # SDL's browser audio calls these library functions, which only emscripten's own SDL port pulls in.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_SOURCE}/library-functions.json)
set_property(TARGET rollbomb_web APPEND PROPERTY LINK_DEPENDS ${WEB_SOURCE}/storage.js ${WEB_SOURCE}/page.js)

# The two fonts the screens use (Debian's fonts-dejavu-core), cut down to the scripts and symbols a
# player can meet (Latin, Greek, Cyrillic, punctuation, arrows, maths, boxes and shapes): a fifth of the
# download. The kept glyphs, their metrics and the kerning pairs stb_truetype reads (the legacy 'kern'
# table) are the desktop's own, so text lays out the same in both builds; hinting goes, as stb_truetype
# never reads it.
set(FONTS /usr/share/fonts/truetype/dejavu)
set(FONT_CHARACTERS "U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-04FF,U+2000-206F,U+2070-209F,U+20A0-20CF,\
U+2100-214F,U+2190-21FF,U+2200-22FF,U+2500-25FF,U+FFFD")
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONTS ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(FONT_PACKAGE_ARGUMENTS)
set(FONT_OUTPUTS)
foreach(font DejaVuSans DejaVuSans-Bold)
    add_custom_command(
        OUTPUT ${WEB_FONTS}/${font}.ttf
        COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_FONTS}
        COMMAND ${PYFTSUBSET} ${FONTS}/${font}.ttf --unicodes=${FONT_CHARACTERS} --legacy-kern --no-hinting
                --layout-features=* --output-file=${WEB_FONTS}/${font}.ttf
        DEPENDS ${FONTS}/${font}.ttf
        VERBATIM
        COMMENT "Cutting the font ${font} down for the page")
    list(APPEND FONT_OUTPUTS ${WEB_FONTS}/${font}.ttf)
    list(APPEND FONT_PACKAGE_ARGUMENTS ${WEB_FONTS}/${font}.ttf@/assets/fonts/${font}.ttf)
endforeach()

# The content: the shipped assets and the fonts, under /assets, the program's app data folder in the
# browser.
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
    OUTPUT ${ROLLBOMB_SITE}/rollbomb.data ${ROLLBOMB_SITE}/rollbomb-data.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ROLLBOMB_SITE}
    COMMAND ${Python3_EXECUTABLE} /usr/share/emscripten/tools/file_packager.py ${ROLLBOMB_SITE}/rollbomb.data
            --preload ${CMAKE_SOURCE_DIR}/assets@/assets ${FONT_PACKAGE_ARGUMENTS}
            --js-output=${ROLLBOMB_SITE}/rollbomb-data.js
    DEPENDS ${WEB_ASSETS} ${FONT_OUTPUTS}
    COMMENT "Packaging the content for the page")

# The page and its static files.
set(PAGE_FILES index.html manifest.webmanifest)
set(PAGE_OUTPUTS)
foreach(file ${PAGE_FILES})
    add_custom_command(OUTPUT ${ROLLBOMB_SITE}/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy ${WEB_SOURCE}/${file} ${ROLLBOMB_SITE}/${file}
                       DEPENDS ${WEB_SOURCE}/${file})
    list(APPEND PAGE_OUTPUTS ${ROLLBOMB_SITE}/${file})
endforeach()

# The icons the manifest lists, drawn by the sprite tool.
set(ICON_FILES icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
list(TRANSFORM ICON_FILES PREPEND ${ROLLBOMB_SITE}/ OUTPUT_VARIABLE ICON_OUTPUTS)
set(SPRITE_TOOL ${CMAKE_SOURCE_DIR}/tools/ui/make_sprites.py)
add_custom_command(OUTPUT ${ICON_OUTPUTS}
                   COMMAND ${Python3_EXECUTABLE} ${SPRITE_TOOL} --icons ${ROLLBOMB_SITE}/icons
                   DEPENDS ${SPRITE_TOOL}
                   VERBATIM
                   COMMENT "Drawing the page's icons")
add_custom_target(rollbomb_site ALL DEPENDS ${ROLLBOMB_SITE}/rollbomb.data ${PAGE_OUTPUTS} ${ICON_OUTPUTS})
add_dependencies(rollbomb_web rollbomb_site)

# The service worker caches everything above; its build name comes from these files once the program is
# linked (the program's target stands for rollbomb.js and rollbomb.wasm, which one link writes together).
set(CACHED_FILES rollbomb.js rollbomb.wasm rollbomb.data rollbomb-data.js ${PAGE_FILES} ${ICON_FILES})
list(JOIN CACHED_FILES " " CACHED_TEXT)
add_custom_command(
    OUTPUT ${ROLLBOMB_SITE}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${ROLLBOMB_SITE} -DTEMPLATE=${WEB_SOURCE}/service-worker.js
            "-DFILES=${CACHED_TEXT}" -P ${WEB_SOURCE}/StampServiceWorker.cmake
    DEPENDS rollbomb_web ${ROLLBOMB_SITE}/rollbomb.data ${PAGE_OUTPUTS} ${ICON_OUTPUTS}
            ${WEB_SOURCE}/service-worker.js ${WEB_SOURCE}/StampServiceWorker.cmake
    VERBATIM
    COMMENT "Naming the build in the service worker")
add_custom_target(rollbomb_offline ALL DEPENDS ${ROLLBOMB_SITE}/service-worker.js)
