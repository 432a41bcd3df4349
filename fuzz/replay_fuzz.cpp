// The session recording's reader on any text: it never crashes, every rejection names a line, and what it
// accepts writes out and reads back as the same recording.
#include "platform/replay/Recording.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  lp::RecordingParseResult r = lp::parseRecording(text, "fuzz.replay");
  if (!r.ok()) {
    if (r.error.rfind("fuzz.replay:", 0) != 0) {
      std::fprintf(stderr, "replay_fuzz: a rejection without its line: %s\n", r.error.c_str());
      std::abort();
    }
    return 0;
  }
  const std::string once = lp::writeRecording(r.recording);
  lp::RecordingParseResult again = lp::parseRecording(once, "again.replay");
  if (!again.ok() || lp::writeRecording(again.recording) != once) {
    std::fprintf(stderr, "replay_fuzz: an accepted recording does not read back: %s\n", again.error.c_str());
    std::abort();
  }
  return 0;
}
