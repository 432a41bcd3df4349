/*
 * Checks which folder the store picks for its data from three environment variables, in order of
 * precedence. DataDirEnv remembers their values for the length of the test, while its static set()
 * changes them for each case.
 */
#include "platform/prefs/PrefsStore.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace lp {
namespace {

// Sets or clears the variables the data folder is chosen from, and puts them back afterwards.
class DataDirEnv {
public:
  DataDirEnv() {
    for (Var& v : vars_) {
      // The value is copied because later setenv calls may invalidate getenv's pointer. An unset
      // variable stays nullopt and is unset again at the end.
      if (const char* value = std::getenv(v.name)) v.saved = value;
    }
  }
  ~DataDirEnv() {
    for (const Var& v : vars_) set(v.name, v.saved ? v.saved->c_str() : nullptr);
  }
  DataDirEnv(const DataDirEnv&) = delete;
  DataDirEnv& operator=(const DataDirEnv&) = delete;

  static void set(const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

private:
  struct Var {
    const char* name;
    std::optional<std::string> saved;
  };
  Var vars_[3] = {{"LIFEPATH_DATA_DIR", {}}, {"XDG_DATA_HOME", {}}, {"HOME", {}}};
};

TEST(PrefsDataDir, ChosenFromTheFirstVariableThatIsSet) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The first variable is used as it stands, the other two get a subfolder appended, and with none
  // set the current folder is the answer.
  const Case cases[] = {
      {"/games/lp", "/xdg", "/home/ann", "/games/lp"},
      {nullptr, "/xdg", "/home/ann", "/xdg/lifepath"},
      {"", "/xdg", "/home/ann", "/xdg/lifepath"},
      {nullptr, nullptr, "/home/ann", "/home/ann/.local/share/lifepath"},
      {nullptr, "", "/home/ann", "/home/ann/.local/share/lifepath"},
      {nullptr, nullptr, nullptr, "."},
  };
  DataDirEnv env;
  for (const Case& c : cases) {
    DataDirEnv::set("LIFEPATH_DATA_DIR", c.dataDir);
    DataDirEnv::set("XDG_DATA_HOME", c.xdg);
    DataDirEnv::set("HOME", c.home);
    EXPECT_EQ(PrefsStore::defaultDataDir(), c.expected) << "expected " << c.expected;
  }
}

} // namespace
} // namespace lp
