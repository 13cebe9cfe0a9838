# Writes the site's service worker for one build: the files it caches (FILES, separated by spaces,
# relative to SITE) and a build name made from their contents, so any rebuilt file makes a new worker and
# a new cache. Run with cmake -P after the program is linked.
separate_arguments(files UNIX_COMMAND "${FILES}")
set(digests "")
foreach(file IN LISTS files)
    if(NOT EXISTS ${SITE}/${file})
        message(FATAL_ERROR "service worker: the site has no ${file} to cache (${SITE})")
    endif()
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 ROLLBOMB_BUILD)
set(ROLLBOMB_SITE_FILES "${FILES}")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
