#pragma once
// Writes MS-NRBF records.
//
// Writer emits one record (or one bare member value) per call, in the order the
// caller gives; it is the caller's job to follow the grammar (header first,
// member values right after their class record, MessageEnd last), as the .NET
// BinaryFormatter does. Strings are written as UTF-8 with 7-bit encoded lengths.
//
// Write(Document) turns a whole Document back into a stream that Read accepts and
// that reads back to the same Document content: header, every library, every
// object at top level in document order, MessageEnd.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

class Writer {
 public:
  void Header(std::int32_t rootId, std::int32_t headerId = -1);
  void Library(std::int32_t libraryId, std::string_view name);

  // Class records; their member values follow as separate calls.
  void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                std::span<const std::string_view> memberNames,
                                std::span<const TypeInfo> memberTypes, std::int32_t libraryId);
  void SystemClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                      std::span<const std::string_view> memberNames,
                                      std::span<const TypeInfo> memberTypes);
  void ClassWithMembers(std::int32_t objectId, std::string_view name,
                        std::span<const std::string_view> memberNames, std::int32_t libraryId);
  void SystemClassWithMembers(std::int32_t objectId, std::string_view name,
                              std::span<const std::string_view> memberNames);
  void ClassWithId(std::int32_t objectId, std::int32_t metadataId);

  // Member values and array elements.
  void Untyped(const Primitive& value);  // a primitive-typed member or element: value only
  void Int32(std::int32_t value);
  void Int32s(std::span<const std::int32_t> values);
  void Raw(std::span<const std::uint8_t> bytes);
  void PrimitiveTyped(const Primitive& value);  // MemberPrimitiveTyped
  void MemberReference(std::int32_t idRef);
  void ObjectNull();
  void ObjectNulls(std::int32_t count);  // ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple
  void ObjectString(std::int32_t objectId, std::string_view value);

  // Array records; `element` is the element type (BinaryArray only).
  void BinaryArray(std::int32_t objectId, ArrayShape shape, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const TypeInfo& element);
  void ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType element);
  void ArraySingleObject(std::int32_t objectId, std::int32_t length);
  void ArraySingleString(std::int32_t objectId, std::int32_t length);

  void MessageEnd();

  const std::vector<std::uint8_t>& bytes() const { return out_; }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Record(RecordType t) { Byte(static_cast<std::uint8_t>(t)); }
  void String(std::string_view s);
  void ClassInfo(std::int32_t objectId, std::string_view name,
                 std::span<const std::string_view> memberNames);
  void MemberTypeInfo(std::span<const TypeInfo> types);
  void AdditionalInfo(const TypeInfo& t);

  std::vector<std::uint8_t> out_;
};

std::vector<std::uint8_t> Write(const Document& document);

}  // namespace engine::nrbf
