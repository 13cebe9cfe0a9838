#!/usr/bin/env bash
# Installs the Debian packages Rollbomb needs (only those missing) and configures a build.
#   ./setup.sh [preset...]     presets: debug (default), release, asan, clang, web
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake ninja-build g++ clang-format
    libglm-dev nlohmann-json3-dev libstb-dev libsdl2-dev libbullet-dev pkg-config
    # The UI's fallback font (DejaVuSans.ttf), rasterised with stb_truetype.
    fonts-dejavu-core
    # glTF models: the parser is compiled from its header with our flags (src/engine/core/data/TinyGltf.cpp).
    libtinygltf-dev
    # OpenGL ES 3 through EGL, and Mesa's drivers (llvmpipe draws without a GPU, so CI takes pictures).
    libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # clang builds and the fuzz harnesses: libclang-rt-14-dev holds the libFuzzer, address and
    # undefined-behaviour runtimes that -fsanitize links; llvm-14 the symbolizer for their stacks.
    clang clang-14 libclang-rt-14-dev llvm-14
)

# shellcheck source=tools/lib/packages.sh
. tools/lib/packages.sh
ensure_packages setup "${packages[@]}"

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
    presets=(debug)
fi
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
done
