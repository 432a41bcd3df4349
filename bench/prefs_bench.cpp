#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A frame that changes many preferences: 1,000 writes of mixed types, then a flush, which is one atomic,
// synced file replacement with the previous file kept as the backup.
void prefsThousandWritesThenFlush(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "lp_prefs_bench_XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("key" + std::to_string(i));
  {
    lp::PrefsStore prefs = lp::PrefsStore::openFile(folder + "/prefs.json");
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (int i = 0; i < 1000; ++i) {
        const std::string& key = keys[static_cast<size_t>(i)];
        switch (i % 3) {
        case 0:
          prefs.setInt(key, round + i);
          break;
        case 1:
          prefs.setFloat(key, static_cast<float>(round) * 0.5f + static_cast<float>(i));
          break;
        default:
          prefs.setString(key, "value " + std::to_string(round));
          break;
        }
      }
      if (!prefs.flush()) state.SkipWithError("flush failed");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(prefsThousandWritesThenFlush)->Unit(benchmark::kMillisecond);

} // namespace
