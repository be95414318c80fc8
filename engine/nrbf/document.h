#pragma once
// The in-memory model of one MS-NRBF stream: the libraries, and every object
// record (classes, arrays, strings) keyed by object id, in stream order.
// Nested records are flattened: a member that held a class record inline holds
// a Reference to it here, exactly as if the stream had used MemberReference.
// The model is plain data; nothing in it is ever turned into a live type.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/nrbf/records.h"

namespace engine::nrbf {

// One primitive value. Char holds the character's UTF-8 bytes, Decimal its text
// form; TimeSpan and DateTime hold their raw 64-bit tick words.
using PrimitiveValue = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                                    std::int32_t, std::uint32_t, std::int64_t, std::uint64_t,
                                    float, double, std::string>;

struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  PrimitiveValue value = std::int32_t{0};

  static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v}; }
  static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, v}; }
  static Primitive Int64(std::int64_t v) { return {PrimitiveType::Int64, v}; }
  static Primitive Double(double v) { return {PrimitiveType::Double, v}; }
  static Primitive Single(float v) { return {PrimitiveType::Single, v}; }

  bool operator==(const Primitive&) const = default;
};

struct Null {
  bool operator==(const Null&) const = default;
};
struct Reference {
  std::int32_t id = 0;
  bool operator==(const Reference&) const = default;
};
using Value = std::variant<Null, Primitive, Reference>;

// A member's or an array element's declared type. `primitive` is meaningful for
// Primitive and PrimitiveArray, `className` for SystemClass and Class, and
// `libraryId` for Class.
struct TypeInfo {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;
  std::string className;
  std::int32_t libraryId = 0;

  static TypeInfo Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
  static TypeInfo SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
  }
  bool operator==(const TypeInfo&) const = default;
};

// What a class record says about its class. Shared by every object of the class
// (ClassWithId records point at the first one).
struct ClassMetadata {
  std::int32_t definingId = 0;  // object id of the record that carried it
  RecordType record = RecordType::ClassWithMembersAndTypes;
  std::string name;
  std::int32_t libraryId = 0;  // 0 for system classes
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> memberTypes;  // empty unless HasTypes()

  bool IsSystem() const {
    return record == RecordType::SystemClassWithMembers ||
           record == RecordType::SystemClassWithMembersAndTypes;
  }
  bool HasTypes() const {
    return record == RecordType::ClassWithMembersAndTypes ||
           record == RecordType::SystemClassWithMembersAndTypes;
  }
  // Index of the first member with this name, or nullopt.
  std::optional<std::size_t> Find(std::string_view member) const;
};

struct ClassObject {
  std::shared_ptr<const ClassMetadata> metadata;
  std::vector<Value> values;  // one per member, in member order

  const Value* Member(std::string_view name) const;
};

struct ArrayObject {
  RecordType record = RecordType::BinaryArray;  // or one of the ArraySingle* records
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths;      // one per dimension
  std::vector<std::int32_t> lowerBounds;  // empty unless the shape has offsets
  TypeInfo element;
  // Fixed-size primitive elements stay in wire form (little-endian, last index
  // fastest); every other element kind is one Value per element in `items`.
  std::vector<std::uint8_t> raw;
  std::vector<Value> items;

  std::size_t ElementCount() const;
  bool HoldsRaw() const;
  // Element i of an Int32 array, or nullopt for another element type or i out of range.
  std::optional<std::int32_t> Int32At(std::size_t i) const;
};

struct StringObject {
  std::string value;
};

struct Object {
  std::int32_t id = 0;
  std::size_t offset = 0;  // byte offset of the record in the stream
  std::variant<ClassObject, ArrayObject, StringObject> body;

  const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
  const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
  const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
};

struct Document {
  std::int32_t rootId = 1;
  std::int32_t headerId = -1;
  std::map<std::int32_t, std::string> libraries;
  std::vector<Object> objects;  // stream order
  std::unordered_map<std::int32_t, std::size_t> index;  // object id -> position in objects

  const Object* Find(std::int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  // Appends an object and indexes it; false (nothing added) if the id is taken.
  bool Add(Object object);
};

}  // namespace engine::nrbf
