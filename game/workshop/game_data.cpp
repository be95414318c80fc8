/*
 * Turns a GameData record into save bytes and back, and into JSON and back. Encoding writes a
 * fixed sequence of NRBF records. Decoding parses the bytes into a document, checks the root's
 * class, member list and types, then follows the WeaponData reference to the grid and refuses
 * leftover objects. The file functions wrap these two and sort read failures into the states a
 * game start has to tell apart. Both directions share the member enum, its name table and
 * DeclaredType, so a change to the record has to be made in step in all of them.
 */
#include "game/workshop/game_data.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "engine/platform/files.h"

namespace game {
namespace nrbf = engine::nrbf;

namespace {

// These ids tie the written records together: the class record names its library by id 2 and its
// grid by id 3. The decoder doesn't require these numbers; it follows whatever id the WeaponData
// reference holds.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kGridId = 3;
constexpr const char* kClassName = "GameData";
constexpr const char* kGridClass = "System.Int32[,]";
// A save is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxFileSize = 1u << 20;

// The order here is the order of the written record. It indexes kMemberNames and DeclaredType, and
// the value writes in EncodeGameData must follow it by hand, because the values are laid down one
// after another without names.
enum Member { kIsFirstGame, kUnlockNum, kClickCount, kMaxLevelGun, kWeaponData, kMemberCount };
constexpr std::string_view kMemberNames[kMemberCount] = {"isFirstGame", "unlockNum", "clickCount",
                                                         "maxLevelGun", "WeaponData"};

// The Int32 members, by their place in the record.
constexpr std::pair<Member, std::int32_t GameData::*> kIntMembers[] = {
    {kUnlockNum, &GameData::unlockNum}, {kClickCount, &GameData::clickCount}, {kMaxLevelGun, &GameData::maxLevelGun}};

// The one source for member types: the encoder declares them from here and the decoder compares
// against them. The default case covers the three Int32 members, so a new member of another type
// needs its own case.
nrbf::TypeInfo DeclaredType(int m) {
  switch (m) {
    case kIsFirstGame: return nrbf::TypeInfo::Of(nrbf::PrimitiveType::Boolean);
    case kWeaponData: return nrbf::TypeInfo::SystemClass(kGridClass);
    default: return nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32);
  }
}

// Used in error messages only. The primitive kind or the class name is added where the type alone
// would not say which one was found.
std::string DescribeType(const nrbf::TypeInfo& t) {
  std::string s = nrbf::Name(t.type);
  if (t.type == nrbf::BinaryType::Primitive || t.type == nrbf::BinaryType::PrimitiveArray) {
    s += " ";
    s += nrbf::Name(t.primitive);
  } else if (t.type == nrbf::BinaryType::SystemClass || t.type == nrbf::BinaryType::Class) {
    s += " \"" + t.className + "\"";
  }
  return s;
}

std::string At(std::size_t offset, const std::string& message) {
  return "byte " + std::to_string(offset) + ": " + message;
}

engine::Error Fail(std::string message) { return engine::MakeError(engine::Errc::Invalid, std::move(message)); }

// Primitive member value of the given type, or a message saying what it is instead.
template <class T>
engine::Result<void> PrimitiveMember(const nrbf::Value& v, nrbf::PrimitiveType type, std::string_view name,
                                     std::size_t at, T* out) {
  // A member value is either held inline as a primitive or is something else, such as null or a
  // reference. The output is written only after the checks pass, so a failure leaves the field as
  // it was.
  const auto* p = std::get_if<nrbf::Primitive>(&v);
  if (!p) {
    const char* what = std::holds_alternative<nrbf::Null>(v) ? "null" : "a reference";
    return Fail(At(at, "member \"" + std::string(name) + "\" is " + what + ", expected " +
                           nrbf::Name(type)));
  }
  // The type tag and the stored C++ alternative are both tested, so the std::get below cannot
  // throw.
  if (p->type != type || !std::holds_alternative<T>(p->value))
    return Fail(At(at, "member \"" + std::string(name) + "\" is " + nrbf::Name(p->type) +
                           ", expected " + nrbf::Name(type)));
  *out = std::get<T>(p->value);
  return {};
}

// Follows the reference to its array and checks kind, rank, lower bounds, lengths and element type
// before copying a cell. Errors found before the array is reached are placed at the class record's
// offset, later ones at the array's own.
engine::Result<void> ReadGrid(const nrbf::Document& doc, const nrbf::Value& v, std::size_t classAt,
                              GameData::Grid* grid) {
  const auto* ref = std::get_if<nrbf::Reference>(&v);
  if (!ref) {
    const char* what = std::holds_alternative<nrbf::Null>(v) ? "null" : "a primitive value";
    return Fail(At(classAt, std::string("member \"WeaponData\" is ") + what +
                                ", expected a reference to a 4 x 4 Int32 array"));
  }
  // The id comes from the file, so it may match no object, or one that is not an array. Both end
  // in the same message, placed at the object when there is one.
  const nrbf::Object* o = doc.Find(ref->id);
  const nrbf::ArrayObject* a = o ? o->AsArray() : nullptr;
  if (!a)
    return Fail(At(o ? o->offset : classAt,
                   "WeaponData refers to object " + std::to_string(ref->id) +
                       ", which is not an array"));
  std::size_t at = o->offset;
  // An array that carries explicit lower bounds is accepted too, as long as the loop below finds
  // them to be 0.
  bool rectangular = a->record == nrbf::RecordType::BinaryArray &&
                     (a->shape == nrbf::ArrayShape::Rectangular ||
                      a->shape == nrbf::ArrayShape::RectangularOffset);
  if (!rectangular || a->lengths.size() != 2) {
    std::string shape = a->record == nrbf::RecordType::BinaryArray ? nrbf::Name(a->shape)
                                                                    : nrbf::Name(a->record);
    return Fail(At(at, "WeaponData is a " + shape + " array of rank " +
                           std::to_string(a->lengths.size()) +
                           ", expected a rectangular array of rank 2"));
  }
  for (std::int32_t b : a->lowerBounds) {
    if (b != 0)
      return Fail(At(at, "WeaponData has lower bound " + std::to_string(b) + ", expected 0"));
  }
  // The rank was checked above, so indexing lengths[0] and lengths[1] stays in range here.
  if (a->lengths[0] != 4 || a->lengths[1] != 4)
    return Fail(At(at, "WeaponData is " + std::to_string(a->lengths[0]) + " x " +
                           std::to_string(a->lengths[1]) + ", expected 4 x 4"));
  if (a->element.type != nrbf::BinaryType::Primitive ||
      a->element.primitive != nrbf::PrimitiveType::Int32)
    return Fail(At(at, "WeaponData holds " + DescribeType(a->element) +
                           " elements, expected Primitive Int32"));
  // The cells come in row order: i = 6 goes to row 1, column 2. Int32At's result is dereferenced
  // without a test, which relies on the length and element checks above staying ahead of this
  // loop.
  for (std::size_t i = 0; i < 16; ++i) (*grid)[i / 4][i % 4] = *a->Int32At(i);
  return {};
}

}  // namespace

std::vector<std::uint8_t> EncodeGameData(const GameData& data) {
  std::array<std::string_view, kMemberCount> names;
  std::array<nrbf::TypeInfo, kMemberCount> types;
  for (int m = 0; m < kMemberCount; ++m) {
    names[m] = kMemberNames[m];
    types[m] = DeclaredType(m);
  }
  nrbf::Writer w;
  w.Header(kRootId);
  w.Library(kLibraryId, kGameDataLibrary);
  // Names and types are declared here and the five values must follow directly, in enum order. The
  // grid is only a reference among them; its own record comes after the class record.
  w.ClassWithMembersAndTypes(kRootId, kClassName, names, types, kLibraryId);
  w.Untyped(nrbf::Primitive::Boolean(data.isFirstGame));
  w.Int32(data.unlockNum);
  w.Int32(data.clickCount);
  w.Int32(data.maxLevelGun);
  w.MemberReference(kGridId);
  const std::int32_t lengths[] = {4, 4};
  w.BinaryArray(kGridId, nrbf::ArrayShape::Rectangular, lengths, {},
                nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32));
  // Sixteen values in four rows, matching the lengths declared above and the row order ReadGrid
  // expects.
  for (const auto& row : data.WeaponData) w.Int32s(row);
  w.MessageEnd();
  return w.Take();
}

engine::Result<GameData> DecodeGameData(std::span<const std::uint8_t> bytes) {
  engine::Result<nrbf::Document> doc = nrbf::Read(bytes);
  if (!doc)
    return Fail(nrbf::ErrorText(doc.error()));
  const nrbf::Object* root = doc->Root();
  const nrbf::ClassObject* cls = root->AsClass();
  if (!cls)
    return Fail(At(root->offset, std::string("the root object is ") +
                              (root->AsArray() ? "an array" : "a string") +
                              ", not a GameData class record"));
  const nrbf::ClassMetadata& meta = *cls->metadata;
  std::size_t at = root->offset;
  // Name and kind are both compared, so a system class that happens to be called GameData is
  // refused. The library name is not looked at.
  if (meta.name != kClassName || meta.IsSystem())
    return Fail(At(at, "the root is " + std::string(meta.IsSystem() ? "system " : "") +
                    "class \"" + meta.name + "\", not \"GameData\""));

  // Members by name, in whatever order the record lists them.
  int index[kMemberCount];
  // -1 marks a member not seen yet. The loops below use it to notice both a repeated name and a
  // missing one.
  std::fill(std::begin(index), std::end(index), -1);
  for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
    // A linear search that ends with m equal to kMemberCount when the name is unknown. If the file
    // lists clickCount first, m is 2 and index[2] becomes 0.
    int m = 0;
    while (m < kMemberCount && kMemberNames[m] != meta.memberNames[i]) ++m;
    if (m == kMemberCount)
      return Fail(At(at, "class GameData has an unexpected member \"" + meta.memberNames[i] + "\""));
    if (index[m] >= 0)
      return Fail(At(at, "class GameData lists member \"" + meta.memberNames[i] + "\" twice"));
    index[m] = static_cast<int>(i);
  }
  // With unknown and repeated names refused above, passing this loop means exactly the five
  // members are there and each index entry is valid for the value list.
  for (int m = 0; m < kMemberCount; ++m) {
    if (index[m] < 0)
      return Fail(At(at, "class GameData has no member \"" + std::string(kMemberNames[m]) + "\""));
    // A class record may come without declared types. Then this test is skipped, and
    // PrimitiveMember and ReadGrid still check the type of each value as they read it.
    if (meta.HasTypes() && !(meta.memberTypes[index[m]] == DeclaredType(m)))
      return Fail(At(at, "member \"" + std::string(kMemberNames[m]) + "\" is declared " +
                      DescribeType(meta.memberTypes[index[m]]) + ", expected " +
                      DescribeType(DeclaredType(m))));
  }

  GameData data;
  // Values stand in the file's member order, so they are reached through index and not by the enum
  // value itself.
  const auto& v = cls->values;
  if (auto r = PrimitiveMember(v[index[kIsFirstGame]], nrbf::PrimitiveType::Boolean, "isFirstGame", at,
                               &data.isFirstGame); !r)
    return r.error();
  for (auto [m, field] : kIntMembers)
    if (auto r = PrimitiveMember(v[index[m]], nrbf::PrimitiveType::Int32, kMemberNames[m], at, &(data.*field)); !r)
      return r.error();
  // No range check is made on the numbers: a cell of 99 decodes as it stands. MendWorkshopSave,
  // declared in element.h, is where values are brought into range.
  if (auto r = ReadGrid(*doc, v[index[kWeaponData]], at, &data.WeaponData); !r) return r.error();
  // The record and its grid are the whole save; anything else is not ours.
  for (const nrbf::Object& o : doc->objects) {
    // The root is recognised by address and the grid by id. The std::get cannot throw here, since
    // ReadGrid has already failed if this value is not a reference.
    if (&o != root && o.id != std::get<nrbf::Reference>(v[index[kWeaponData]]).id)
      return Fail(At(o.offset, "object " + std::to_string(o.id) +
                            " is neither GameData nor its WeaponData grid"));
  }
  return data;
}

engine::Result<void> SaveGameDataFile(const std::string& path, const GameData& data) {
  std::vector<std::uint8_t> bytes = EncodeGameData(data);
  auto written = engine::WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return written;
}

// Reports failure through state and message, never through an error result. The size limit is
// applied while reading, so an oversized file is refused before it reaches the decoder.
SaveFileRead ReadGameDataFile(const std::string& path) {
  SaveFileRead out;
  auto bytes = engine::ReadRegularFile(path, kMaxFileSize);
  if (!bytes) {
    // Only the two access errors count as Unreadable. Other codes, TooLarge among them, fall to
    // Damaged, which lets GameInformation move the file aside, so a new error code has to be
    // placed with care.
    switch (bytes.code()) {
      case engine::Errc::NotFound: out.state = SaveFileState::Missing; break;
      case engine::Errc::CannotOpen:
      case engine::Errc::CannotRead: out.state = SaveFileState::Unreadable; break;
      default: out.state = SaveFileState::Damaged;
    }
    out.message = bytes.code() == engine::Errc::TooLarge
                      ? "'" + path + "' is too large for a save (" + bytes.error().message + ")"
                      : bytes.error().message;
    return out;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes->data());
  auto decoded = DecodeGameData(std::span<const std::uint8_t>(p, bytes->size()));
  // Decoder messages give a byte position but no file, so the path is put in front here.
  if (!decoded) {
    out.state = SaveFileState::Damaged;
    out.message = "'" + path + "': " + decoded.error().message;
  } else {
    out.state = SaveFileState::Loaded;
    out.data = std::move(*decoded);
  }
  return out;
}

// Narrows the four read states to one value or an error code. Damaged leaves the switch and
// becomes Invalid through Fail, with its message unchanged.
engine::Result<GameData> LoadGameDataFile(const std::string& path) {
  SaveFileRead r = ReadGameDataFile(path);
  switch (r.state) {
    case SaveFileState::Loaded: return std::move(*r.data);
    case SaveFileState::Missing: return engine::MakeError(engine::Errc::NotFound, r.message);
    case SaveFileState::Unreadable: return engine::MakeError(engine::Errc::CannotRead, r.message);
    case SaveFileState::Damaged: break;
  }
  return Fail(r.message);
}

nlohmann::json GameDataToJson(const GameData& data) {
  nlohmann::json grid = nlohmann::json::array();
  for (const auto& row : data.WeaponData) grid.push_back(row);
  return {{"isFirstGame", data.isFirstGame},
          {"unlockNum", data.unlockNum},
          {"clickCount", data.clickCount},
          {"maxLevelGun", data.maxLevelGun},
          {"WeaponData", grid}};
}

namespace {

// Accepts whole numbers that fit 32 bits and writes the output only then. 2147483647 passes;
// 2147483648, 1.0 and \"1\" are refused with the JSON path in the message.
engine::Result<void> JsonInt(const nlohmann::json& j, const std::string& where, std::int32_t* out) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  std::int64_t v = 0;
  bool fits = false;
  // The library's is_number_integer is also true for unsigned numbers, so the unsigned case must
  // come first. Read as int64, 18446744073709551615 would wrap to -1 and pass the range test.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    fits = u <= static_cast<std::uint64_t>(hi);
    v = fits ? static_cast<std::int64_t>(u) : 0;
  } else if (j.is_number_integer()) {
    v = j.get<std::int64_t>();
    fits = v >= lo && v <= hi;
  }
  if (fits) {
    *out = static_cast<std::int32_t>(v);
    return {};
  }
  return Fail(where + ": expected a 32-bit integer, got " + j.dump());
}

}  // namespace

// Checks the key set in both directions before reading a value, so the at() calls below cannot
// miss a key. The record is returned only when each part has been read; the first problem ends the
// work.
engine::Result<GameData> GameDataFromJson(const nlohmann::json& json) {
  if (!json.is_object())
    return Fail("/: expected an object, got " + std::string(json.type_name()));
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (std::string_view name : kMemberNames) known = known || key == name;
    if (!known)
      return Fail("/" + key + ": unexpected key");
  }
  for (std::string_view name : kMemberNames) {
    if (!json.contains(name))
      return Fail("/" + std::string(name) + ": missing");
  }
  GameData data;
  const auto& first = json.at("isFirstGame");
  if (!first.is_boolean())
    return Fail("/isFirstGame: expected true or false, got " + first.dump());
  data.isFirstGame = first.get<bool>();
  // The member table supplies both the JSON key and the target field, so an Int32 member added
  // there is read here without more code.
  for (auto [m, field] : kIntMembers) {
    const std::string name(kMemberNames[m]);
    if (auto r = JsonInt(json.at(name), "/" + name, &(data.*field)); !r) return r.error();
  }
  const auto& grid = json.at("WeaponData");
  // The row count is checked before the loop indexes the grid, and each row's length before its
  // cells are read.
  if (!grid.is_array() || grid.size() != 4)
    return Fail("/WeaponData: expected 4 rows of 4 integers, got " + grid.dump());
  for (std::size_t r = 0; r < 4; ++r) {
    const auto& row = grid[r];
    std::string where = "/WeaponData/" + std::to_string(r);
    if (!row.is_array() || row.size() != 4)
      return Fail(where + ": expected a row of 4 integers, got " + row.dump());
    for (std::size_t c = 0; c < 4; ++c)
      if (auto read = JsonInt(row[c], where + "/" + std::to_string(c), &data.WeaponData[r][c]); !read)
        return read.error();
  }
  return data;
}

}  // namespace game
