// The automation script parser on any text: it never crashes, every rejection names a line, and what it
// accepts keeps its steps in line order.
#include "platform/automation/Script.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool anyPath : {false, true}) {
    lp::ScriptParseOptions options;
    options.allowAnyPath = anyPath;
    lp::ScriptParseResult r = lp::parseScript(text, "fuzz.txt", options);
    if (!r.ok()) {
      if (r.error.rfind("fuzz.txt:", 0) != 0 || !r.script.steps.empty()) {
        std::fprintf(stderr, "script_fuzz: a rejection without its line: %s\n", r.error.c_str());
        std::abort();
      }
      continue;
    }
    int last = 0;
    for (const lp::ScriptStep& step : r.script.steps) {
      if (step.line <= last) {
        std::fprintf(stderr, "script_fuzz: steps out of line order\n");
        std::abort();
      }
      last = step.line;
    }
  }
  return 0;
}
