// The file library settings and the save share: atomic writes, safe reads,
// copies moved aside, stale temporaries, the data-folder lock, JSON errors.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/platform/files.h"
#include "engine/platform/json_text.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Exercises the atomic writer, the size-limited reader, the move-aside helper, the stale-temporary
// sweep and the folder lock on real files, then the JSON parser on plain strings. Each fixture
// test works in a folder of its own, made before it and deleted after it. Paths are built inside
// that folder, and listing its entries afterwards shows whether an operation left something
// behind. Two tests fork, because a write cut short and a lock seen from outside both need a
// second process.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sf-files-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on filesystem errors, so a folder that cannot be
    // removed does not fail the test.
    fs::remove_all(dir, ec);
  }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  std::set<std::string> Names() const {
    std::set<std::string> s;
    for (auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
    return s;
  }
  static mode_t Mode(const std::string& p) {
    // Zeroed first, so a failed stat reads as mode 0 rather than as garbage.
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits: a regular file's 0100644 becomes 0644.
    return st.st_mode & 07777;
  }
  fs::path dir;
};

TEST_F(FilesTest, AtomicWriteKeepsTheModeAndLeavesNoTemporary) {
  ASSERT_TRUE(engine::WriteFileAtomic(P("new"), "a").ok());
  EXPECT_EQ(Mode(P("new")), 0644u);
  ::chmod(P("new").c_str(), 0640);
  ASSERT_TRUE(engine::WriteFileAtomic(P("new"), "b").ok());
  EXPECT_EQ(Mode(P("new")), 0640u);
  // A file made unreadable does not stay so: the owner can read the next save.
  ::chmod(P("new").c_str(), 0);
  ASSERT_TRUE(engine::WriteFileAtomic(P("new"), "c").ok());
  EXPECT_EQ(Mode(P("new")), 0600u);
  EXPECT_EQ(*engine::ReadRegularFile(P("new")), "c");
  EXPECT_EQ(Names(), (std::set<std::string>{"new"}));
}

// Writers killed at random moments leave either the old or the new content, whole,
// and only temporaries that the next start removes.
TEST_F(FilesTest, KilledWritersNeverTearTheFile) {
  // Different letters and lengths, so a cut or mixed file equals neither string.
  const std::string a(20000, 'a'), b(30000, 'b');
  ASSERT_TRUE(engine::WriteFileAtomic(P("save"), a).ok());
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child never leaves this loop, so it cannot fall through into the rest of the test;
      // only the kill ends it. It starts with b because the file first holds a.
      for (int i = 0;; ++i) (void)engine::WriteFileAtomic(P("save"), i % 2 ? a : b);
    }
    // Waits 200 to 3199 microseconds, so the kills land at different points of the write loop.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been reaped by now, so nothing is still writing during this read.
    auto text = engine::ReadRegularFile(P("save"));
    ASSERT_TRUE(text.ok());
    EXPECT_TRUE(*text == a || *text == b) << "round " << round << ": " << text->size() << " bytes";
  }
  // Swept once after all rounds, so leftovers from several killed children may have gathered by
  // then.
  engine::RemoveStaleTemps(dir.string());
  EXPECT_EQ(Names(), (std::set<std::string>{"save"}));
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  ASSERT_TRUE(engine::WriteFileAtomic(P("f"), "old").ok());
  fs::create_directory(P("d"));
  // Renaming a file over a non-empty folder fails after the data is written.
  std::ofstream(P("d/inside")) << "x";
  auto r = engine::WriteFileAtomic(P("d"), "new");
  ASSERT_FALSE(r.ok());
  EXPECT_THAT(r.error().message, HasSubstr(P("d")));
  // Only the top level is listed, so d/inside does not show, but a temporary left beside the
  // target would.
  EXPECT_EQ(Names(), (std::set<std::string>{"f", "d"}));
  // Here the parent folder is missing, so the write fails at its first step, before there is any
  // data to rename.
  auto missing = engine::WriteFileAtomic(P("no/such/f"), "x");
  ASSERT_FALSE(missing.ok());
  EXPECT_THAT(missing.error().message, HasSubstr("cannot create a temporary file"));
}

// A read tells what kind of failure it met; none of them blocks.
TEST_F(FilesTest, ReadsTellMissingFromUnopenableFromDamaged) {
  std::ofstream(P("big")) << std::string(101, 'x');
  fs::create_directory(P("folder"));
  // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0644), 0);
  // The link points to itself: the name exists but cannot be resolved, which must not be reported
  // as NotFound.
  fs::create_symlink("loop", P("loop"));
  std::ofstream(P("ok")) << "fine";
  struct Case {
    const char* name;
    engine::Errc code;
  } cases[] = {
      {"missing", engine::Errc::NotFound},     {"loop", engine::Errc::CannotOpen},
      {"folder", engine::Errc::NotRegular},    {"fifo", engine::Errc::NotRegular},
      {"big", engine::Errc::TooLarge},
  };
  for (const Case& c : cases) {
    auto r = engine::ReadRegularFile(P(c.name), 100);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.code(), c.code) << c.name << ": " << r.error().message;
    EXPECT_THAT(r.error().message, HasSubstr(P(c.name)));
  }
  EXPECT_EQ(*engine::ReadRegularFile(P("ok"), 100), "fine");
  // The limit is inclusive: 101 bytes pass with a limit of 101 and fail above with 100.
  EXPECT_EQ(*engine::ReadRegularFile(P("big"), 101), std::string(101, 'x'));
}

TEST_F(FilesTest, MovedAsideCopiesNeverReplaceEachOther) {
  std::set<std::string> copies;
  for (const char* content : {"first", "second", "third"}) {
    // Written again on every pass, since the previous move took the file away.
    std::ofstream(P("GameData.data")) << content;
    auto moved = engine::MoveAside(P("GameData.data"), "damaged");
    ASSERT_TRUE(moved.ok()) << moved.error().message;
    EXPECT_THAT(*moved, StartsWith(P("GameData.data.damaged-")));
    EXPECT_EQ(*engine::ReadRegularFile(*moved), content);
    copies.insert(*moved);
  }
  // A set drops duplicates, so three entries mean three different names even for moves in quick
  // succession.
  EXPECT_EQ(copies.size(), 3u);
  EXPECT_FALSE(fs::exists(P("GameData.data")));
  EXPECT_FALSE(engine::MoveAside(P("GameData.data"), "damaged").ok());
}

TEST_F(FilesTest, OnlyOurOwnTemporariesCountAsStale) {
  // A temporary's name is a non-empty base, then ".tmp-", then exactly six letters or digits. The
  // false cases each break one part: five or seven characters, a space among the six, no base, or
  // no suffix.
  struct Case {
    const char* name;
    bool temp;
  } cases[] = {
      {"settings.json.tmp-a1B2c3", true}, {"GameData.data.tmp-000000", true}, {"settings.json", false},
      {"x.tmp-12345", false},             {"x.tmp-1234567", false},           {"x.tmp-12 456", false},
      {".tmp-abcdef", false},             {"settings.json.tmp", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::IsAtomicWriteTemp(c.name), c.temp) << c.name;
    std::ofstream(P(c.name)) << "x";
  }
  // The name fits the pattern, but it is a folder, so the sweep must leave it alone.
  fs::create_directory(P("dir.tmp-abcdef"));
  EXPECT_EQ(engine::RemoveStaleTemps(dir.string()), 2);
  // Eight files less the two removed, plus the folder, leaves seven.
  EXPECT_EQ(Names().size(), std::size(cases) - 2 + 1);
}

TEST_F(FilesTest, TheDataFolderLockIsHeldByOneOwnerAtATime) {
  auto first = engine::DataDirLock::Acquire(dir.string());
  ASSERT_TRUE(first.ok()) << first.error().message;
  // The lock must also conflict within one process, which process-owned POSIX record locks do not.
  auto second = engine::DataDirLock::Acquire(dir.string());
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.code(), engine::Errc::Busy);
  EXPECT_THAT(second.error().message, HasSubstr("in use by another instance"));
  // Another process sees it held too.
  pid_t pid = ::fork();
  // The result travels in the exit status, because a failed expectation in the child would not
  // reach the parent. _exit also skips the exit handlers and stream buffers inherited from it.
  if (pid == 0) _exit(engine::DataDirLock::Acquire(dir.string()).code() == engine::Errc::Busy ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  { engine::DataDirLock gone = std::move(*first); }
  // The lock went out of scope with its new owner. Since first still exists, this also shows that
  // a moved-from lock holds nothing.
  EXPECT_TRUE(engine::DataDirLock::Acquire(dir.string()).ok());
}

// Every JSON fault is an error naming the source and the place, never an exception.
TEST(JsonTextTest, EveryFaultNamesThePlace) {
  struct Case {
    std::string text;
    // The expected start of the message. Most cases fix only the line: "tru" follows two newlines,
    // hence 3. The nesting error carries no line at all.
    std::string place;
  } cases[] = {
      {"{\"a\": 1e400}", "f.json:1:"},
      {"{\n  \"a\": -1e400\n}", "f.json:2:"},
      {"{\"a\":\n\n  tru}", "f.json:3:"},
      {"{\"a\": \"\xff\"}", "f.json:1:"},
      {"[1] [2]", "f.json:1:"},
      {"", "f.json:1:1"},
      {std::string(300, '[') + std::string(300, ']'), "f.json: nested deeper than 256"},
  };
  for (const Case& c : cases) {
    auto r = engine::ParseJson(c.text, "f.json");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_THAT(r.error().message, StartsWith(c.place)) << c.text;
  }
  // Offset 4 is the "d": one newline precedes it, and it is the second character of its line.
  // Lines and columns count from 1.
  EXPECT_EQ(engine::TextPlace("ab\ncd", 4), "2:2");
  EXPECT_EQ(engine::TextPlace("ab\ncd", 0), "1:1");
  auto good = engine::ParseJson(R"({"a": [1, 2.5, "x"]})", "f.json");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ((*good)["a"][1], 2.5);
}

}  // namespace
