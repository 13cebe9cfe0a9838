#!/usr/bin/env bash
# Applies .clang-format to every source file of the project.
set -euo pipefail
cd "$(dirname "$0")/.."
find src app tests bench tools fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i
