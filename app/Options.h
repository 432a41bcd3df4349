#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string scene; // empty: the first scene of the build's list
  int frames = -1;   // -1: run until quit (window) or until the script ends
  int drawEvery = 1; // a window draws every Nth frame only
  float dt = 1.0f / 60.0f;
  std::optional<uint64_t> seed;
  std::string dataDir;    // empty: the default data folder
  std::string content;    // empty: $LIFEPATH_CONTENT_DIR, else the built-in content folder
  std::string script;     // automation script to run
  std::string screenshot; // PNG to write after the last frame
  std::string record;     // file to record the session into
  std::string replay;     // recording to play back
  bool quiet = false;
  bool verbose = false; // the console also shows the game's debug lines
  bool demo = false;    // headless demo: play the first level's playthrough with progress lines
  int width = 1280, height = 720;
  bool fullscreen = false;
  int monkeySeconds = 0;    // > 0: random play for this many seconds of game time per run
  int monkeyFirstLevel = 0; // 0: the monkey plays the front end; else each level of this range
  int monkeyLastLevel = 0;
  bool debugKeys = false; // the developer keys (1 wins, 0 fails the level), also on with a script
};

/// Parses argv; on a bad flag prints why and returns nothing. `--help` prints the usage and sets `exitNow`.
std::optional<Options> parseOptions(int argc, char** argv, bool& exitNow);
void printUsage();

} // namespace app
