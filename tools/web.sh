#!/usr/bin/env bash
# Builds the game for phones' browsers (WebAssembly and WebGL2) and serves it.
#
#   tools/web.sh                  set up, build, serve on http://127.0.0.1:8080/ (Ctrl-C stops)
#   tools/web.sh --host 0.0.0.0   serve on every address, so a phone on the same network can open it
#   tools/web.sh --port N         another port
#   tools/web.sh --build-only     set up and build, do not serve
#   tools/web.sh --test           set up, build, and run the browser tests (tests/web/run.sh)
#
# Installs what it needs the first time (Debian's emscripten, nodejs and the header-only libraries with
# apt-get, through sudo when not root), then builds SDL2 and Bullet with emcc from Debian's own source
# packages into build/web-deps/ (once: later runs reuse them), and the game with the `web` preset into
# build/web/. The page is build/web/app/site/index.html; it works from any path it is served at.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

host=127.0.0.1
port=8080
serve=1
test=0
while [ $# -gt 0 ]; do
    case "$1" in
    --host) host=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    --test) serve=0; test=1; shift ;;
    *) echo "web: unknown argument $1 (see the top of tools/web.sh)" >&2; exit 2 ;;
    esac
done

packages=(emscripten nodejs cmake ninja-build pkg-config python3 dpkg-dev
    libglm-dev nlohmann-json3-dev libstb-dev libtinygltf-dev fonts-dejavu-core
    # pyftsubset, which cuts the fonts down for the page.
    fonttools)
# The browser tests drive Debian's chromium; npm installs their puppeteer-core (tests/web/run.sh).
if [ $test -eq 1 ]; then
    packages+=(chromium)
    command -v npm >/dev/null || packages+=(npm)
fi
# shellcheck source=lib/packages.sh
. tools/lib/packages.sh
ensure_packages web "${packages[@]}"

# Debian's emcc finds its node modules here, and its compiler cache is read-only: nothing is fetched.
export NODE_PATH=/usr/share/nodejs
deps=$root/build/web-deps
prefix=$deps/prefix
mkdir -p "$deps/src"

# The source packages come from the mirror apt already uses, with a deb-src line beside its own.
fetch_sources() {
    local package=$1
    if ls "$deps/src/${package}"_*.orig.tar.* >/dev/null 2>&1; then
        return
    fi
    if ! (cd "$deps/src" && apt-get source --download-only "$package" >/dev/null 2>&1); then
        local list=/etc/apt/sources.list.d/rollbomb-web-src.sources
        if [ ! -e "$list" ]; then
            echo "web: adding Debian's source packages to apt ($list)"
            local mirror
            mirror=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}')
            mirror=${mirror:-http://deb.debian.org/debian}
            local suite
            suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
            printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                "$mirror" "$suite" "$suite" | as_root tee "$list" >/dev/null
            as_root apt-get update -q
        fi
        (cd "$deps/src" && apt-get source --download-only "$package" >/dev/null)
    fi
}

# One library built with emcc from its Debian source, installed into the prefix; a stamp keeps it.
build_library() {
    local package=$1
    shift
    local stamp=$deps/$package.stamp
    if [ -e "$stamp" ]; then
        return
    fi
    fetch_sources "$package"
    local tarball
    tarball=$(ls "$deps/src/${package}"_*.orig.tar.* | head -n1)
    local tree=$deps/src/$package
    rm -rf "$tree" "$deps/build-$package"
    mkdir -p "$tree"
    tar -xf "$tarball" -C "$tree" --strip-components=1
    echo "web: building $package with emcc"
    emcmake cmake -S "$tree" -B "$deps/build-$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/$package.log" 2>&1
    cmake --build "$deps/build-$package" >>"$deps/$package.log" 2>&1
    cmake --install "$deps/build-$package" >>"$deps/$package.log" 2>&1
    touch "$stamp"
}

build_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build_library bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_DOUBLE_PRECISION=OFF

# The header-only libraries, staged from Debian's packages: the compiler never sees the host's
# /usr/include, whose C library is not the browser's.
mkdir -p "$prefix/include" "$prefix/share/cmake"
ln -sfn /usr/include/glm "$prefix/include/glm"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/stb "$prefix/include/stb"
ln -sfn /usr/include/tiny_gltf.h "$prefix/include/tiny_gltf.h"
ln -sfn /usr/share/cmake/glm "$prefix/share/cmake/glm"
ln -sfn /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"

cmake --preset web >/dev/null
cmake --build --preset web

site=$root/build/web/app/site
echo "web: the page is $site/index.html"
if [ $test -eq 1 ]; then
    exec "$root/tests/web/run.sh" "$site"
fi
if [ $serve -eq 0 ]; then
    exit 0
fi
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ]; then
    echo "web: serving on $host: a phone on this network opens http://<this machine's address>:$port/"
    echo "web: (browsers install the game and play it offline only from https or localhost)"
fi
echo "web: open http://$host:$port/ (Ctrl-C stops)"
exec python3 "$root/tools/web/serve.py" --host "$host" --port "$port" "$site"
