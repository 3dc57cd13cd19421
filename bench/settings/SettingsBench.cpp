// The stored settings' costs, each beside the design it replaced:
//   - a read from the in-memory copy vs a prepared SELECT on the same file per read;
//   - N writes committed as one frame (EndFrame) vs one commit per write (Save after each).
// The program prints the ratios after the table.
#include "engine/settings/StoredSettings.h"

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Engine::StoredSettings;
namespace fs = std::filesystem;

fs::path BenchDir() { return fs::temp_directory_path() / ("lift-settings-bench-" + std::to_string(getpid())); }

void OpenStore() {
  StoredSettings::Close();
  StoredSettings::Open(BenchDir());
  StoredSettings::DeleteAll();
  for (int i = 0; i < 200; ++i) StoredSettings::SetInt("IsBuyed_Character_" + std::to_string(i), i);
  StoredSettings::SetInt("Coins", 2500);
  StoredSettings::Save();
}

void BM_ReadFromMemory(benchmark::State& state) {
  OpenStore();
  for (auto _ : state) benchmark::DoNotOptimize(StoredSettings::GetInt("Coins", 0));
  StoredSettings::Close();
}
BENCHMARK(BM_ReadFromMemory);

void BM_ReadWithSqlPerRead(benchmark::State& state) {
  OpenStore();
  sqlite3* db = nullptr;
  sqlite3_open_v2((BenchDir() / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  for (auto _ : state) {
    sqlite3_bind_text(stmt, 1, "Coins", 5, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  StoredSettings::Close();
}
BENCHMARK(BM_ReadWithSqlPerRead);

void BM_EndFrameWithoutChanges(benchmark::State& state) {
  OpenStore();
  for (auto _ : state) StoredSettings::EndFrame();
  StoredSettings::Close();
}
BENCHMARK(BM_EndFrameWithoutChanges);

// One frame: N ints written, then the frame's commit.
void BM_FrameCommit(benchmark::State& state) {
  OpenStore();
  const int writes = static_cast<int>(state.range(0));
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (int i = 0; i < writes; ++i) StoredSettings::SetInt("IsBuyed_Character_" + std::to_string(i), value);
    StoredSettings::EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * writes);
  StoredSettings::Close();
}
BENCHMARK(BM_FrameCommit)->Arg(1)->Arg(10)->Arg(100);

// The same writes, each committed on its own.
void BM_CommitPerWrite(benchmark::State& state) {
  OpenStore();
  const int writes = static_cast<int>(state.range(0));
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (int i = 0; i < writes; ++i) {
      StoredSettings::SetInt("IsBuyed_Character_" + std::to_string(i), value);
      StoredSettings::Save();
    }
  }
  state.SetItemsProcessed(state.iterations() * writes);
  StoredSettings::Close();
}
BENCHMARK(BM_CommitPerWrite)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_ReadWithSqlPerRead", "BM_ReadFromMemory");
  for (const char* n : {"1", "10", "100"}) {
    reporter.PrintRatio(std::string("BM_CommitPerWrite/") + n, std::string("BM_FrameCommit/") + n);
  }
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(BenchDir(), ec);
  return 0;
}
