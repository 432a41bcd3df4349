// Opening store pages and sharing text: what passes, what is refused and why, with and without a platform.
#include "platform/core/Log.h"
#include "platform/services/OpenAddress.h"
#include "platform/services/Share.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lp;

class Links : public ::testing::Test {
protected:
  // The log is shared by the whole process, so it is emptied and marked before each test. The
  // assertions then see only lines written since.
  Links() {
    Log::setQuiet(true);
    Log::reset();
    mark = Log::mark();
  }
  // The opener and the handler outlive the test that sets them, and their lambdas hold references
  // to that test's locals. Clearing them keeps a later test from calling into variables that are
  // gone.
  ~Links() override {
    setAddressOpener({});
    setShareHandler({});
  }
  size_t mark = 0;
};

TEST_F(Links, onlyWebAddressesWithAHostReachThePlatform) {
  std::vector<std::string> opened;
  setAddressOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  struct Case {
    const char* address;
    const char* refusal; // nullptr: opened
  } cases[] = {
      {"https://store.example.com/app?id=lifepath", nullptr},
      {"http://example.com", nullptr},
      {"HTTPS://Example.com/Dev", nullptr},
      {"", "the address is empty"},
      {"ftp://example.com/file", "only http and https"},
      {"javascript:alert(1)", "only http and https"},
      {"file:///etc/passwd", "only http and https"},
      {"market://details?id=x", "only http and https"},
      {"example.com", "only http and https"},
      {"https://", "names no host"},
      {"https:///path", "names no host"},
      {"https://store.example.com@elsewhere.test/", "behind a user name"},
      {"https://exa mple.com", "space or a control character"},
      {"https://example.com/\nline", "space or a control character"},
  };
  for (const Case& c : cases) {
    // Counting calls around each case shows that a refused address never reached the opener, which
    // the return value alone would not prove.
    size_t before = opened.size();
    bool ok = openAddress(c.address);
    EXPECT_EQ(ok, c.refusal == nullptr) << c.address;
    EXPECT_EQ(opened.size(), before + (ok ? 1 : 0)) << c.address;
    if (c.refusal) {
      // `addressProblem` must give the same reason that `openAddress` logs.
      EXPECT_NE(addressProblem(c.address).find(c.refusal), std::string::npos) << c.address;
      EXPECT_TRUE(Log::containsSince(mark, c.refusal)) << c.address;
    }
  }
  // The address arrives at the platform unchanged, query included.
  EXPECT_EQ(opened.front(), "https://store.example.com/app?id=lifepath");
}

TEST_F(Links, headlessRunsOnlyLogTheAddress) {
  // With no opener set, a good address still counts as opened, so game code takes the same path in
  // headless runs.
  EXPECT_TRUE(openAddress("https://store.example.com/dev"));
  EXPECT_TRUE(Log::containsSince(mark, "open address: https://store.example.com/dev"));
}

TEST_F(Links, aPlatformThatCannotOpenIsReported) {
  setAddressOpener([](const std::string&) { return false; });
  EXPECT_FALSE(openAddress("https://example.com"));
  EXPECT_TRUE(Log::containsSince(mark, "the platform could not open https://example.com"));
}

TEST_F(Links, shareHandsTheTextToThePlatformOrLogsIt) {
  EXPECT_TRUE(shareText("Play Lifepath: https://store.example.com/app"));
  EXPECT_TRUE(Log::containsSince(mark, "share: Play Lifepath: https://store.example.com/app"));

  std::string shared;
  setShareHandler([&](const std::string& t) {
    shared = t;
    return true;
  });
  EXPECT_TRUE(shareText("hello"));
  EXPECT_EQ(shared, "hello");
  // Empty text is refused before the handler is called: had it run, `shared` would now be empty
  // instead of still "hello".
  EXPECT_FALSE(shareText(""));
  EXPECT_EQ(shared, "hello");
  EXPECT_TRUE(Log::containsSince(mark, "share refused"));
}
