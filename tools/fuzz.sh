#!/usr/bin/env bash
# Builds the libFuzzer harnesses (in the asan preset's build, which the test suite shares: clang, address
# and undefined sanitizers, coverage) and runs each for a bounded time, one after the other:
#   ./tools/fuzz.sh [SECONDS [HARNESS...]]     SECONDS per harness (default 30); harnesses: models scenes
#                                              saves gltf recordings
# The corpus grows in build/fuzz/corpus/<harness> and is kept between runs; seeds come from the shipped
# assets, from fuzz_seeds (model files, saves and input recordings written by the game's own writers,
# and glTF files nested to the JSON depth limit and far past it) and, for gltf, from
# tools/models/make_models.py (the shipped models as .glb and as .gltf with embedded buffers). A crash, leak, timeout or broken round trip stops the run with the input in build/fuzz/findings/<harness>/; replay it
# with build/asan/fuzz/fuzz_<harness> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(models scenes saves gltf recordings)
fi

./setup.sh asan
cmake --build --preset asan --target fuzzers

bin=build/asan/fuzz
out=build/fuzz
rm -rf "$out/seeds"
mkdir -p "$out"
"$bin/fuzz_seeds" "$out/seeds"
python3 tools/models/make_models.py --seeds "$out/seeds/gltf" >/dev/null

# The JSON harnesses get the format's tokens and keys as a dictionary.
options_of() {
    case "$1" in
        models | scenes | gltf) echo "-dict=fuzz/json.dict" ;;
    esac
}

seeds_of() {
    case "$1" in
        models) echo "$out/seeds/models assets/data" ;;
        scenes) echo "assets/scenes assets/templates" ;;
        saves) echo "$out/seeds/saves" ;;
        gltf) echo "$out/seeds/gltf assets/models" ;;
        recordings) echo "$out/seeds/recordings" ;;
        *) echo "fuzz: unknown harness '$1' (models, scenes, saves, gltf, recordings)" >&2; exit 2 ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for harness in "${harnesses[@]}"; do
    seeds=$(seeds_of "$harness")
    options=$(options_of "$harness")
    mkdir -p "$out/corpus/$harness" "$out/findings/$harness"
    echo "== fuzz $harness (${seconds}s)"
    # shellcheck disable=SC2086 # the options and seed folders are separate words
    "$bin/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$harness/" $options \
        "$out/corpus/$harness" $seeds 2>"$out/fuzz-$harness.log" || {
        tail -n 60 "$out/fuzz-$harness.log"
        echo "fuzz: $harness found a fault; the input is in $out/findings/$harness/" >&2
        exit 1
    }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$out/fuzz-$harness.log"
done
