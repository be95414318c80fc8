/*
 * Checks that a save record of four simple fields and a 4 x 4 grid survives three forms, .NET
 * binary records, a file on disk and JSON, and that bad input is refused with an error that names
 * the place. The binary tests rest on one record and its hand-written bytes, which are compared in
 * both directions and then cut or patched to make damaged streams. Faults that need a differently
 * built stream come from a valid layout in which a case changes one aspect. The file tests work in
 * a temporary directory of their own and also look at what a failed save leaves behind.
 */
#include "game/workshop/game_data.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/nrbf/writer.h"

namespace nrbf = engine::nrbf;
using Bytes = std::vector<std::uint8_t>;
using game::GameData;

namespace {

// Keeps the low byte of each value, so a number of several bytes must be listed byte by byte,
// lowest first.
void Put(Bytes& b, std::initializer_list<int> v) {
  for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
}
// Writes the text alone, without a length; the caller puts the length in front where the format
// wants one.
void Chars(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// isFirstGame true, unlockNum 2, clickCount 0x01020304, maxLevelGun 7 and the
// grid 1 ... 15 row by row with -1 in the last cell.
GameData Sample() {
  GameData d;
  d.isFirstGame = true;
  d.unlockNum = 2;
  // Four different bytes, so a mistake in the byte order cannot go unnoticed: the stream holds
  // them as 04 03 02 01.
  d.clickCount = 0x01020304;
  d.maxLevelGun = 7;
  // Fills row by row: i = 6 goes to row 1, column 2 and holds 7. A grid written column by column
  // would give other bytes.
  for (int i = 0; i < 16; ++i) d.WeaponData[i / 4][i % 4] = i + 1;
  d.WeaponData[3][3] = -1;
  return d;
}

// Sample() in the record format, byte by byte (the interop test checks that the
// .NET formatter writes the same bytes for the same record).
Bytes Golden() {
  // The damage cases below count on these offsets: header at 0, library record at 17 with its name
  // length at 22, class record at 93 with the member count at 107, values from 196, array record
  // at 214 with the lengths at 224, elements from 234 to 297 and the end record at 298. The whole
  // is 299 bytes long, and any change here shifts the offsets behind it.
  Bytes b;
  // SerializationHeaderRecord: root id 1, header id -1, version 1.0
  Put(b, {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0x00, 0, 0, 0});
  // BinaryLibrary: id 2, 70-byte name
  Put(b, {0x0C, 0x02, 0, 0, 0, 70});
  // Exactly 70 characters, as the length byte before it says. Lengths below 128 fit in one byte of
  // the format's 7-bit encoding.
  Chars(b, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // ClassWithMembersAndTypes: object id 1, "GameData", 5 members
  Put(b, {0x05, 0x01, 0, 0, 0, 8});
  Chars(b, "GameData");
  Put(b, {0x05, 0, 0, 0});
  // Each name follows its length, and this order is also the order of the types and of the values
  // further down.
  Put(b, {11}), Chars(b, "isFirstGame");
  Put(b, {9}), Chars(b, "unlockNum");
  Put(b, {10}), Chars(b, "clickCount");
  Put(b, {11}), Chars(b, "maxLevelGun");
  Put(b, {10}), Chars(b, "WeaponData");
  // Binary types: 4 x Primitive, SystemClass; then Boolean, Int32 x 3, the class name
  Put(b, {0, 0, 0, 0, 3, 1, 8, 8, 8, 15});
  Chars(b, "System.Int32[,]");
  // Ties the class to the library record above, which carries the same id.
  Put(b, {0x02, 0, 0, 0});  // library id
  // Values: true, 2, 0x01020304, 7, MemberReference to object 3
  Put(b, {0x01, 0x02, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x07, 0, 0, 0, 0x09, 0x03, 0, 0, 0});
  // BinaryArray: id 3, Rectangular, rank 2, lengths 4 4, Primitive Int32
  Put(b, {0x07, 0x03, 0, 0, 0, 0x02, 0x02, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x08});
  // The values stay below 256, so the first of the four bytes holds the number and the rest are
  // zero. The last cell, -1, has all its bits set and is written separately.
  for (int i = 1; i <= 15; ++i) Put(b, {i, 0, 0, 0});
  Put(b, {0xFF, 0xFF, 0xFF, 0xFF});
  Put(b, {0x0B});  // MessageEnd
  return b;
}

// Reduces a decode to one string, "ok" or the error text, so a table of cases can compare the
// outcome directly.
std::string Decode(const Bytes& b) {
  auto d = game::DecodeGameData(b);
  return d ? "ok" : d.error().message;
}

// Two of the counters start at 1 and not at 0, so a record filled with zeros is not the same as a
// fresh one.
TEST(GameData, FreshRecordDefaults) {
  GameData d;
  EXPECT_FALSE(d.GetIsFirstGame());
  EXPECT_EQ(d.UnlockNum(), 0);
  EXPECT_EQ(d.ClickCount(), 1);
  EXPECT_EQ(d.MaxLevelGun(), 1);
  for (const auto& row : d.WeaponData) {
    for (int v : row) EXPECT_EQ(v, 0);
  }
}

// Both directions are held against bytes written independently. A round trip alone would also pass
// if the writer and the reader shared the same mistake.
TEST(GameData, EncodesTheFormattersExactBytes) {
  EXPECT_EQ(game::EncodeGameData(Sample()), Golden());
  auto d = game::DecodeGameData(Golden());
  ASSERT_TRUE(d) << d.error().message;
  EXPECT_EQ(*d, Sample());
}

TEST(GameData, RoundTripsThroughBytesFilesAndJson) {
  // The limits of a 32-bit integer and negative numbers, in the counters and in all four rows, to
  // show that no value is narrowed or loses its sign on the way.
  GameData extremes;
  extremes.unlockNum = INT32_MIN;
  extremes.clickCount = INT32_MAX;
  extremes.maxLevelGun = -1;
  for (auto& row : extremes.WeaponData) row = {INT32_MIN, INT32_MAX, 0, -7};
  // The three records share this path, so the second and third saves also replace an existing
  // file.
  const std::string path = ::testing::TempDir() + "game_data_round_trip.data";
  for (const GameData& d : {GameData{}, Sample(), extremes}) {
    auto back = game::DecodeGameData(game::EncodeGameData(d));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(*back, d);

    auto saved = game::SaveGameDataFile(path, d);
    ASSERT_TRUE(saved) << saved.error().message;
    auto loaded = game::LoadGameDataFile(path);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(*loaded, d);

    // Goes through text and back instead of handing the object over, so the numbers have to
    // survive being printed and parsed.
    auto fromJson = game::GameDataFromJson(nlohmann::json::parse(game::GameDataToJson(d).dump()));
    ASSERT_TRUE(fromJson) << fromJson.error().message;
    EXPECT_EQ(*fromJson, d);
  }
  std::remove(path.c_str());
  // Compares parsed documents, so key order and spacing do not count. 16909060 is 0x01020304 in
  // decimal.
  EXPECT_EQ(game::GameDataToJson(Sample()),
            nlohmann::json::parse(R"({"isFirstGame":true,"unlockNum":2,"clickCount":16909060,
              "maxLevelGun":7,"WeaponData":[[1,2,3,4],[5,6,7,8],[9,10,11,12],[13,14,15,-1]]})"));
}

// The layout the reader needs is the record's, not one writer's habits.
TEST(GameData, AcceptsAnyLibraryNameMemberOrderAndUntypedMembers) {
  // Differs from the usual stream in the library name, the object ids, the member order and the
  // kind of class record, yet has to decode to the same record. The reader must therefore match
  // members by name and find the grid through its reference.
  nrbf::Writer w;
  w.Header(1);
  w.Library(7, "SomeOtherGame, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
  const std::string_view names[] = {"WeaponData", "maxLevelGun", "clickCount", "unlockNum",
                                    "isFirstGame"};
  w.ClassWithMembers(1, "GameData", names, 7);
  // This class record carries no member types, so each number below brings its own type tag. The
  // values must come in the order of the names, which puts the reference to the grid first, ahead
  // of the array record it points to.
  w.MemberReference(9);
  w.PrimitiveTyped(nrbf::Primitive::Int32(7));
  w.PrimitiveTyped(nrbf::Primitive::Int32(0x01020304));
  w.PrimitiveTyped(nrbf::Primitive::Int32(2));
  w.PrimitiveTyped(nrbf::Primitive::Boolean(true));
  const std::int32_t lengths[] = {4, 4};
  w.BinaryArray(9, nrbf::ArrayShape::Rectangular, lengths, {},
                nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32));
  // Written row by row without tags, because the array record has already declared the element
  // type.
  for (const auto& row : Sample().WeaponData) w.Int32s(row);
  w.MessageEnd();
  auto d = game::DecodeGameData(w.bytes());
  ASSERT_TRUE(d) << d.error().message;
  EXPECT_EQ(*d, Sample());
}

// A GameData stream built member by member, so each case changes one thing.
struct Layout {
  std::string className = "GameData";
  std::vector<std::string> names = {"isFirstGame", "unlockNum", "clickCount", "maxLevelGun",
                                    "WeaponData"};
  std::vector<nrbf::TypeInfo> types = {
      nrbf::TypeInfo::Of(nrbf::PrimitiveType::Boolean), nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32),
      nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32), nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32),
      nrbf::TypeInfo::SystemClass("System.Int32[,]")};
  // Written without type tags, since the class record declares the types. The reference to object
  // 3 is met by the array that Build writes next.
  std::function<void(nrbf::Writer&)> values = [](nrbf::Writer& w) {
    w.Untyped(nrbf::Primitive::Boolean(false));
    w.Int32(0), w.Int32(1), w.Int32(1);
    w.MemberReference(3);
  };
  nrbf::ArrayShape shape = nrbf::ArrayShape::Rectangular;
  std::vector<std::int32_t> lengths = {4, 4};
  std::vector<std::int32_t> lowerBounds;
  nrbf::PrimitiveType element = nrbf::PrimitiveType::Int32;
  // Runs after the array and before the end record, for cases that need another object in the
  // stream.
  std::function<void(nrbf::Writer&)> extra = [](nrbf::Writer&) {};

  Bytes Build() const {
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, game::kGameDataLibrary);
    // These views point into the strings of names, which outlive the call.
    std::vector<std::string_view> n(names.begin(), names.end());
    w.ClassWithMembersAndTypes(1, className, n, types, 2);
    values(w);
    w.BinaryArray(3, shape, lengths, lowerBounds, nrbf::TypeInfo::Of(element));
    // The product of the lengths, so 3 x 5 writes 15 elements and 4 x 4 x 1 writes 16. The stream
    // then stays complete whatever the shape, and the shape is the only thing left to reject.
    std::size_t count = 1;
    for (int len : lengths) count *= static_cast<std::size_t>(len);
    for (std::size_t i = 0; i < count; ++i) {
      // The value must have the width the array declares: an Int64 element takes eight bytes, and
      // with four the reader would run into the next record.
      w.Untyped({element, element == nrbf::PrimitiveType::Int64
                              ? nrbf::PrimitiveValue(std::int64_t{0})
                              : nrbf::PrimitiveValue(std::int32_t{0})});
    }
    extra(w);
    w.MessageEnd();
    return w.Take();
  }
};

// Starts from a new Layout for each case, so no change carries over into another.
template <class F>
Bytes With(F change) {
  Layout l;
  change(l);
  return l.Build();
}

struct Damage {
  const char* name;
  Bytes bytes;
  const char* message;  // part of the error
};

TEST(GameData, RejectsDamagedAndForeignFilesSayingWhatAndWhere) {
  // The unchanged layout has to decode, or the cases built from it could fail for a reason they do
  // not name.
  ASSERT_EQ(Decode(Layout{}.Build()), "ok");
  Bytes golden = Golden();
  // Overwrites bytes in a copy without changing its length, so what lies behind them keeps its
  // offset.
  auto patched = [&](std::size_t at, std::initializer_list<int> v) {
    Bytes b = golden;
    for (int x : v) b[at++] = static_cast<std::uint8_t>(x);
    return b;
  };
  // Keeps the first n bytes. With 40, the library name that starts at 23 has 17 of its 70 bytes
  // left, which is the number the error must give.
  auto cut = [&](std::size_t n) { return Bytes(golden.begin(), golden.begin() + n); };
  std::vector<Damage> cases = {
      {"empty", {}, "byte 0: empty input"},
      {"cut in the header", cut(9), "byte 9: cut short: the header's major version"},
      {"cut in the library name", cut(40), "byte 22: cut short: BinaryLibrary's library name of 70 bytes, 17 left"},
      {"cut in the member names", cut(120), "byte 111: cut short: a member name of 11 bytes, 8 left"},
      {"cut in the values", cut(202), "byte 201: cut short: member \"clickCount\""},
      {"cut in the grid", cut(260), "byte 234: cut short: the 16 Int32 elements: 64 bytes needed, 26 left"},
      {"cut before MessageEnd", cut(golden.size() - 1), "ends before its MessageEnd"},
      {"bytes after MessageEnd", [&] { Bytes b = golden; b.push_back(0); return b; }(),
       "byte 299: 1 bytes after the MessageEnd record"},
      {"wrong class name", With([](Layout& l) { l.className = "GameDat2"; }),
       "byte 93: the root is class \"GameDat2\", not \"GameData\""},
      {"missing member", With([](Layout& l) {
         // Takes clickCount out of the names and the types, and the values below have one integer
         // fewer to match. The stream can then be read to the end of the class, and the missing
         // name is what is reported.
         l.names.erase(l.names.begin() + 2);
         l.types.erase(l.types.begin() + 2);
         l.values = [](nrbf::Writer& w) {
           w.Untyped(nrbf::Primitive::Boolean(false));
           w.Int32(0), w.Int32(1);
           w.MemberReference(3);
         };
       }),
       "byte 93: class GameData has no member \"clickCount\""},
      {"extra member", With([](Layout& l) {
         l.names.push_back("coins");
         l.types.push_back(nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32));
         // Copied before it is replaced, because the new function calls the old one and then adds
         // the value of the extra member.
         auto old = l.values;
         l.values = [old](nrbf::Writer& w) { old(w), w.Int32(5); };
       }),
       "class GameData has an unexpected member \"coins\""},
      {"member twice", With([](Layout& l) { l.names[1] = "clickCount"; }),
       "class GameData lists member \"clickCount\" twice"},
      {"Int64 counter", With([](Layout& l) {
         // Declares the wider type and, below, writes a value of that width, so the stream stays
         // readable and the declared type is what gets refused.
         l.types[1] = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int64);
         l.values = [](nrbf::Writer& w) {
           w.Untyped(nrbf::Primitive::Boolean(false));
           w.Untyped(nrbf::Primitive::Int64(0)), w.Int32(1), w.Int32(1);
           w.MemberReference(3);
         };
       }),
       "member \"unlockNum\" is declared Primitive Int64, expected Primitive Int32"},
      {"grid declared one-dimensional",
       With([](Layout& l) { l.types[4] = nrbf::TypeInfo::SystemClass("System.Int32[]"); }),
       "member \"WeaponData\" is declared SystemClass \"System.Int32[]\""},
      {"grid of rank 1", With([](Layout& l) { l.lengths = {16}; }),
       "byte 214: WeaponData is a Rectangular array of rank 1, expected a rectangular array of rank 2"},
      {"grid of rank 3", With([](Layout& l) { l.lengths = {4, 4, 1}; }), "of rank 3"},
      {"jagged grid", With([](Layout& l) { l.shape = nrbf::ArrayShape::Single; l.lengths = {16}; }),
       "WeaponData is a Single array of rank 1"},
      {"grid 3 x 5", With([](Layout& l) { l.lengths = {3, 5}; }), "WeaponData is 3 x 5, expected 4 x 4"},
      {"grid 4 x 3", With([](Layout& l) { l.lengths = {4, 3}; }), "WeaponData is 4 x 3"},
      {"grid 5 x 4", With([](Layout& l) { l.lengths = {5, 4}; }), "WeaponData is 5 x 4"},
      {"grid of Int64", With([](Layout& l) { l.element = nrbf::PrimitiveType::Int64; }),
       "WeaponData holds Primitive Int64 elements"},
      {"grid with lower bounds", With([](Layout& l) {
         l.shape = nrbf::ArrayShape::RectangularOffset;
         l.lowerBounds = {1, 1};
       }),
       "WeaponData has lower bound 1"},
      {"grid null", With([](Layout& l) {
         // The member is null while the array record still follows as object 3. The error must
         // speak of the null member, not of the array that nothing refers to.
         l.values = [](nrbf::Writer& w) {
           w.Untyped(nrbf::Primitive::Boolean(false));
           w.Int32(0), w.Int32(1), w.Int32(1);
           w.ObjectNull();
         };
         l.extra = [](nrbf::Writer&) {};
         l.lengths = {4, 4};
       }),
       "member \"WeaponData\" is null"},
      {"object beside the record",
       With([](Layout& l) { l.extra = [](nrbf::Writer& w) { w.ObjectString(4, "stowaway"); }; }),
       "object 4 is neither GameData nor its WeaponData grid"},
      {"flag byte 2", patched(196, {2}), "byte 196: Boolean member \"isFirstGame\" of class \"GameData\" is 2"},
      {"huge library name", patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
       "byte 22: cut short: BinaryLibrary's library name of 2147483647 bytes"},
      {"huge member count", patched(107, {0xFF, 0xFF, 0xFF, 0x7F}),
       "byte 107: the member count of 2147483647 needs at least"},
      {"huge grid", patched(224, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}),
       "byte 228: the array has 2^31 elements or more"},
      {"grid big but possible", patched(224, {0x00, 0x04, 0, 0, 0x00, 0x04, 0, 0}),
       "byte 234: cut short: the 1048576 Int32 elements: 4194304 bytes needed, 65 left"},
      {"root is the grid", patched(1, {3}), "byte 214: the root object is an array"},
      {"unknown record", patched(214, {0x42}), "byte 214: unknown record type 66"},
  };
  // Nesting deeper than any save: a sixth member holding classes in classes.
  {
    // The class has a single member of type Object, so each ClassWithId record becomes the value
    // inside the one before it. That makes 998 levels below the root, where the reader has to stop
    // with an error at 64 instead of recursing on.
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, "L");
    const std::string_view names[] = {"deep"};
    const nrbf::TypeInfo types[] = {{nrbf::BinaryType::Object, {}, {}, 0}};
    w.ClassWithMembersAndTypes(1, "GameData", names, types, 2);
    for (int i = 2; i < 1000; ++i) w.ClassWithId(i, 1);
    w.ObjectNull();
    w.MessageEnd();
    cases.push_back({"deep nesting", w.Take(), "records nested deeper than 64"});
  }
  // Two conditions for each case: the error contains the expected text, and it starts with "byte
  // ", so a reason without a place is not enough. Searching backwards from position 0 matches at
  // the start alone.
  for (const Damage& c : cases) {
    std::string verdict = Decode(c.bytes);
    EXPECT_NE(verdict.find(c.message), std::string::npos) << c.name << ": " << verdict;
    EXPECT_EQ(verdict.rfind("byte ", 0), 0u) << c.name << ": " << verdict;
  }
}

// Tries all 299 proper beginnings of the valid stream, from empty to one byte short, and then 500
// random buffers of 0 to 399 bytes.
TEST(GameData, EveryCutAndRandomBytesFail) {
  Bytes golden = Golden();
  for (std::size_t n = 0; n < golden.size(); ++n) {
    EXPECT_NE(Decode(Bytes(golden.begin(), golden.begin() + n)), "ok") << n;
  }
  // A fixed seed gives the same buffers on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 500; ++i) {
    Bytes b(rng() % 400);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    EXPECT_NE(Decode(b), "ok");
  }
}

// Lists a directory in the order the system returns, without sorting, so comparing with a list is
// sound here as long as one entry is expected. A directory that cannot be opened gives an empty
// list.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  return names;
}

// Gives each test an empty directory of its own, so the tests can state exactly which entries a
// save leaves there.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the name
    // is taken over after the call.
    std::string tmpl = ::testing::TempDir() + "sf_save_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Joined without a separator, so the constant has to bring its own leading slash.
    path_ = dir_ + game::kGameDataFileName;
  }
  void TearDown() override {
    // A directory must be empty before it can be removed. The tests may leave a plain file or a
    // directory at the save's path, so removing it as a file is tried first and as a directory
    // second.
    for (const std::string& n : Entries(dir_)) {
      std::string p = dir_ + "/" + n;
      if (::unlink(p.c_str()) != 0) ::rmdir(p.c_str());
    }
    ::rmdir(dir_.c_str());
  }
  std::string dir_, path_;
};

TEST_F(SaveFile, ReplacesTheOldSaveAndLeavesNothingElse) {
  ASSERT_TRUE(game::SaveGameDataFile(path_, GameData{}));
  ASSERT_TRUE(game::SaveGameDataFile(path_, Sample()));
  // Exactly one entry: a temporary file used while saving must be gone once the save has
  // succeeded.
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"GameData.data"});
  std::ifstream f(path_, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(f), {}), Golden());
}

TEST_F(SaveFile, FailedSaveKeepsWhatWasThereAndCleansUp) {
  // A directory in the save's place: the final rename fails after the data is written.
  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
  auto saved = game::SaveGameDataFile(path_, Sample());
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find("cannot replace '" + path_ + "'"), std::string::npos) << saved.error().message;
  // The directory that was in the way is still there and nothing has joined it, so the temporary
  // file was removed after the failed rename.
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"GameData.data"});
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  // Fails at an earlier stage than above: without the parent directory no temporary file can be
  // made, and the message has to tell the two apart.
  saved = game::SaveGameDataFile(dir_ + "/missing/GameData.data", Sample());
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find("cannot create a temporary file beside"), std::string::npos)
      << saved.error().message;
}

TEST_F(SaveFile, LoadFailuresNameTheFileAndTellMissingFromDamaged) {
  std::string error;
  // Expects a failure with this code and keeps its message for the check that follows. If the load
  // succeeds it returns early, as there is then no error to read.
  auto load = [&](engine::Errc code) {
    auto r = game::LoadGameDataFile(path_);
    EXPECT_FALSE(r);
    if (r) return;
    EXPECT_EQ(r.code(), code) << r.error().message;
    error = r.error().message;
  };
  // Nothing has been created at the path yet. This is the one case that gives NotFound; whatever
  // exists but cannot be used gives Invalid, so a caller can tell a first start from a damaged
  // save.
  load(engine::Errc::NotFound);
  EXPECT_EQ(error, "cannot open '" + path_ + "': No such file or directory");

  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
  load(engine::Errc::Invalid);
  EXPECT_EQ(error, "'" + path_ + "' is not a regular file");
  ::rmdir(path_.c_str());
  ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);  // must not wait for a writer
  load(engine::Errc::Invalid);
  EXPECT_EQ(error, "'" + path_ + "' is not a regular file");
  ::unlink(path_.c_str());

  {
    std::ofstream f(path_, std::ios::binary);
    // 100 bytes end inside the class name, which begins at byte 99. The array from Golden() lives
    // until the end of this statement, long enough for the write, and the closing brace flushes
    // the file before it is loaded.
    f.write(reinterpret_cast<const char*>(Golden().data()), 100);
  }
  load(engine::Errc::Invalid);
  // The file's name comes first and the decoder's own message, with its byte offset, follows.
  EXPECT_EQ(error.rfind("'" + path_ + "': byte ", 0), 0u) << error;

  {
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    // 2 << 20 is 2097152 bytes. The complaint must be about the size and not about the zero bytes
    // inside.
    f << std::string(2 << 20, '\0');
  }
  load(engine::Errc::Invalid);
  EXPECT_NE(error.find("too large for a save"), std::string::npos) << error;
}

// The errors give the place as a path from the root with indexes from 0, so /WeaponData/2/3 is the
// last cell of the third row.
TEST(GameDataJson, RejectsWhatIsNotARecordNamingTheKey) {
  // Apart from the first, each text is a whole record with one fault, so the message can point to
  // one place only. 2147483648 and -2147483649 lie just one step outside the 32-bit range at
  // either end, and 1.5 must be refused rather than rounded.
  const std::pair<const char*, const char*> cases[] = {
      {R"([1,2])", "/: expected an object, got array"},
      {R"({"unlockNum":0,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/isFirstGame: missing"},
      {R"({"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":1,"coins":3,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/coins: unexpected key"},
      {R"({"isFirstGame":0,"unlockNum":0,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/isFirstGame: expected true or false, got 0"},
      {R"({"isFirstGame":false,"unlockNum":2147483648,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/unlockNum: expected a 32-bit integer, got 2147483648"},
      {R"({"isFirstGame":false,"unlockNum":0,"clickCount":1.5,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/clickCount: expected a 32-bit integer, got 1.5"},
      {R"({"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":-2147483649,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/maxLevelGun: expected a 32-bit integer"},
      {R"({"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/WeaponData: expected 4 rows of 4 integers"},
      {R"({"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0,0]]})",
       "/WeaponData/1: expected a row of 4 integers"},
      {R"({"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,"x"],[0,0,0,0]]})",
       "/WeaponData/2/3: expected a 32-bit integer, got \"x\""},
  };
  for (const auto& [text, message] : cases) {
    auto read = game::GameDataFromJson(nlohmann::json::parse(text));
    ASSERT_FALSE(read) << text;
    EXPECT_NE(read.error().message.find(message), std::string::npos) << text << " -> " << read.error().message;
  }
}

}  // namespace
