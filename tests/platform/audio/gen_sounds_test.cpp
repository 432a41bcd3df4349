// The sound synthesis tool: every sound the game names comes out as a valid clip of its listed length.
#include "AudioFixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

using namespace lp;
using namespace audiotest;

namespace {

// Runs the Python synthesis script through the shell and checks its output, so python3 must be on
// the path and the tools folder must sit beside the content folder. The script's own listing
// supplies the expected lengths and says which sounds loop; the generated files are then loaded
// through AudioClips and their samples inspected. Two further tests cover repeatable output and
// the exit status for an unknown name.
const std::string kScript = std::string(LP_CONTENT_DIR) + "/../tools/gen_sounds.py";

// The arguments reach the shell unquoted, which lets callers add redirections but leaves quoting
// their paths to them. A result of 0 means success.
int run(const std::string& args) { return std::system(("python3 '" + kScript + "' " + args).c_str()); }

// One line of the listing: name, length in seconds and a kind word, where "loop" marks a looping
// sound.
struct Listed {
  std::string name;
  double seconds = 0;
  bool loops = false;
};

std::vector<Listed> listSounds(const std::filesystem::path& dir) {
  const auto file = dir / "list.txt";
  // ASSERT_EQ works only in functions returning void, so a failed run is recorded here and reading
  // goes on; an empty list then fails the name checks in the caller.
  EXPECT_EQ(run("--list > '" + file.string() + "'"), 0);
  std::vector<Listed> out;
  std::ifstream in(file);
  Listed l;
  std::string kind;
  while (in >> l.name >> l.seconds >> kind) {
    l.loops = kind == "loop";
    out.push_back(l);
  }
  return out;
}

// Holds for 16-bit mono clips only: one sample per frame, two bytes each, starting at the header's
// data offset.
std::vector<int16_t> samplesOf(const AudioClip& clip) {
  std::vector<int16_t> s(clip.info().frames());
  std::memcpy(s.data(), clip.fileBytes().data() + clip.info().dataOffset, s.size() * 2);
  return s;
}

// A file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

} // namespace

TEST(SoundScript, makesEveryGameSoundAsAValidClipOfItsListedLength) {
  Log::setQuiet(true);
  TempContent content;
  const std::vector<Listed> listed = listSounds(content.dir());
  // Without --only the script writes the whole set. The target is the "sounds" folder because clip
  // names are looked up there.
  ASSERT_EQ(run("'" + (content.dir() / "sounds").string() + "'"), 0);

  std::set<std::string> names;
  for (const Listed& l : listed) names.insert(l.name);
  for (const char* wanted : {"ui_click",
                             "popup",
                             "win_jingle",
                             "lose_jingle",
                             "task_complete",
                             "correct",
                             "wrong",
                             "coin",
                             "typing_key",
                             "footstep_1",
                             "footstep_2",
                             "engine_loop",
                             "car_horn",
                             "punch_hit",
                             "water_spray_loop",
                             "door_open",
                             "beep",
                             "countdown_tick",
                             "menu_music_loop",
                             "level_music_loop",
                             "cutscene_music_loop"})
    EXPECT_TRUE(names.count(wanted)) << wanted;

  for (const Listed& l : listed) {
    auto clip = AudioClips::get(l.name);
    ASSERT_TRUE(clip->loaded()) << l.name;
    const WavInfo& w = clip->info();
    EXPECT_EQ(w.format, 1) << l.name;
    EXPECT_EQ(w.channels, 1) << l.name;
    EXPECT_EQ(w.sampleRate, 44100) << l.name;
    EXPECT_EQ(w.bitsPerSample, 16) << l.name;
    // The length may differ from the listing by about one sample, since a file holds whole samples
    // only.
    EXPECT_NEAR(clip->length(), l.seconds, 1.0 / 44100) << l.name;

    const std::vector<int16_t> s = samplesOf(*clip);
    ASSERT_GT(s.size(), 2u);
    // steepest is the largest jump between neighbouring samples, used below as the measure of an
    // audible click.
    int peak = 0, steepest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(int(s[i])));
      if (i) steepest = std::max(steepest, std::abs(int(s[i]) - int(s[i - 1])));
    }
    EXPECT_GT(peak, 8000) << l.name << " is nearly silent";
    EXPECT_LT(peak, 32767) << l.name << " clips";
    // A loop runs from its last sample straight into its first, so that jump must not exceed the
    // steepest one inside the sound. Other sounds must end within 64 of silence on a scale of
    // 32767.
    if (l.loops)
      EXPECT_LE(std::abs(int(s.front()) - int(s.back())), steepest) << l.name << " clicks where it loops";
    else
      EXPECT_LT(std::abs(int(s.back())), 64) << l.name << " ends on a click";
  }
}

TEST(SoundScript, writesTheSameBytesEveryRun) {
  TempContent content;
  const auto a = content.dir() / "a", b = content.dir() / "b";
  ASSERT_EQ(run("'" + a.string() + "' --only coin,footstep_2,level_music_loop"), 0);
  // The same three names in another order: a sound's bytes must not depend on which sounds were
  // made before it in the run.
  ASSERT_EQ(run("'" + b.string() + "' --only level_music_loop,footstep_2,coin"), 0);
  for (const char* name : {"coin.wav", "footstep_2.wav", "level_music_loop.wav"}) {
    const std::string first = fileBytes(a / name);
    // Two missing files would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, fileBytes(b / name)) << name;
  }
  EXPECT_NE(fileBytes(a / "footstep_2.wav"), fileBytes(a / "coin.wav"));
}

TEST(SoundScript, refusesAnUnknownSoundName) {
  TempContent content;
  // One unknown name fails the whole call even beside a valid one. The expected complaint is kept
  // out of the test output.
  EXPECT_NE(run("'" + content.dir().string() + "' --only coin,kazoo 2> /dev/null"), 0);
}
