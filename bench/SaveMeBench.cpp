// SaveMe of the game model against the least a durable replace can cost: the same bytes written with
// plain stdio to a temporary file, flushed to disk and renamed over the target (and the folder flushed).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/data/Files.h"
#include "game/Kernel/JsonSerializer.h"
#include "game/Kernel/SaveMeEx.h"
#include "game/Models/GameModel.h"

namespace {

// One persistent data folder for the whole run, removed at exit.
const std::filesystem::path& benchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "rollbomb-savebench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        std::filesystem::path p = pattern;
        engine::Files::setPersistentDataPath(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(benchFolder(), ec);
        });
        return p;
    }();
    return folder;
}

void prepare(Models::GameModel& m) {
    m.setName("GameModel");
    m.Money = 125;
    m.Level = 5;
    m.BestScore = 3;
}

void BM_SaveMe(benchmark::State& state) {
    benchFolder();
    Models::GameModel m;
    prepare(m);
    for (auto _ : state) {
        if (!Kernel::SaveMeEx::SaveMe(m)) {
            state.SkipWithError("SaveMe failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveMe);

// The same bytes written with plain stdio to a temporary file, flushed to disk and renamed over the
// target; with `syncFolder`, the folder is flushed after the rename as saves now do (a power loss after the
// rename then keeps the new file): the fair floor for SaveMe.
void plainStdioReplace(benchmark::State& state, bool syncFolder) {
    const std::string path = (benchFolder() / "Plain.save").string();
    const std::string tmp = path + ".tmp";
    Models::GameModel m;
    prepare(m);
    const std::string bytes = Kernel::JsonSerializer().Serialize(m);
    for (auto _ : state) {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0 ||
            ::fsync(::fileno(f)) != 0 || std::fclose(f) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
            state.SkipWithError("plain write failed");
            break;
        }
        if (!syncFolder) {
            continue;
        }
        const int folder = ::open(benchFolder().c_str(), O_RDONLY | O_DIRECTORY);
        if (folder < 0 || ::fsync(folder) != 0 || ::close(folder) != 0) {
            state.SkipWithError("folder flush failed");
            break;
        }
    }
}

void BM_PlainStdioReplace(benchmark::State& state) {
    plainStdioReplace(state, false);
}
BENCHMARK(BM_PlainStdioReplace);

void BM_PlainStdioReplaceSyncedFolder(benchmark::State& state) {
    plainStdioReplace(state, true);
}
BENCHMARK(BM_PlainStdioReplaceSyncedFolder);

// The text alone, to show what the writer adds on top of the file system.
void BM_SerializeOnly(benchmark::State& state) {
    Models::GameModel m;
    prepare(m);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kernel::JsonSerializer().Serialize(m));
    }
}
BENCHMARK(BM_SerializeOnly);

} // namespace

BENCHMARK_MAIN();
