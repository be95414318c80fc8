/*
 * Serialises a Document to stream bytes in two layers. The Writer methods each append one record,
 * or one bare value, to the shared buffer out_, and nothing in them checks the order of calls.
 * Write, at the end, supplies that order: header, libraries, objects, end record. Objects stay at
 * top level there, so a value that points at another object becomes a reference by id, and class
 * metadata is spelled out once and then cited by the id of the object that carried it.
 */
#include "engine/nrbf/writer.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// Widens a value to 64 bits so that Untyped can emit just the low bytes it needs. Floating-point
// values are copied bit for bit, not converted. Signed integers are sign-extended, which leaves
// their low bytes right: an Int16 of -2 becomes FF..FE, and its two low bytes are FE FF.
std::uint64_t Bits(const PrimitiveValue& v) {
  return std::visit(
      [](const auto& x) -> std::uint64_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) {
          return x ? 1 : 0;
        } else if constexpr (std::is_same_v<T, float>) {
          std::uint32_t u;
          std::memcpy(&u, &x, sizeof u);
          return u;
        } else if constexpr (std::is_same_v<T, double>) {
          std::uint64_t u;
          std::memcpy(&u, &x, sizeof u);
          return u;
        } else if constexpr (std::is_integral_v<T>) {
          return static_cast<std::uint64_t>(x);
        } else {
          return 0;
        }
      },
      v);
}

}  // namespace

// The length goes out in groups of seven bits, lowest group first, with the high bit set while
// more follow. Length 300 is 0x12C: the low group 0x2C becomes AC, then 02 ends it. The do-while
// makes an empty string still write its single 0 byte.
void Writer::String(std::string_view s) {
  std::size_t n = s.size();
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    Byte(n ? (b | 0x80) : b);
  } while (n);
  out_.insert(out_.end(), s.begin(), s.end());
}

// Shifting fixes the byte order as little-endian whatever the host uses; the unsigned cast keeps
// the shifts well defined for negative ids such as the default headerId.
void Writer::Int32(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
}

void Writer::Int32s(std::span<const std::int32_t> values) {
  for (std::int32_t v : values) Int32(v);
}

void Writer::Raw(std::span<const std::uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  // Major version 1 and minor version 0, as the format requires.
  Int32(1);
  Int32(0);
}

void Writer::Library(std::int32_t libraryId, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(libraryId);
  String(name);
}

// The opening shared by the class records that carry metadata. The member count comes from the
// names alone, so the types and values that follow must be just as many and in the same order.
void Writer::ClassInfo(std::int32_t objectId, std::string_view name,
                       std::span<const std::string_view> memberNames) {
  Int32(objectId);
  String(name);
  Int32(static_cast<std::int32_t>(memberNames.size()));
  for (std::string_view m : memberNames) String(m);
}

// String, Object, ObjectArray and StringArray need no further detail and add no bytes.
void Writer::AdditionalInfo(const TypeInfo& t) {
  switch (t.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<std::uint8_t>(t.primitive));
      break;
    case BinaryType::SystemClass:
      String(t.className);
      break;
    case BinaryType::Class:
      String(t.className);
      Int32(t.libraryId);
      break;
    default:
      break;
  }
}

// Two passes, because the grammar wants all the type bytes before any of the details. An Int32
// member followed by a String member gives 00 01 08; a single merged loop would give 00 08 01.
void Writer::MemberTypeInfo(std::span<const TypeInfo> types) {
  for (const TypeInfo& t : types) Byte(static_cast<std::uint8_t>(t.type));
  for (const TypeInfo& t : types) AdditionalInfo(t);
}

void Writer::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                      std::span<const std::string_view> memberNames,
                                      std::span<const TypeInfo> memberTypes,
                                      std::int32_t libraryId) {
  Record(RecordType::ClassWithMembersAndTypes);
  ClassInfo(objectId, name, memberNames);
  MemberTypeInfo(memberTypes);
  Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                            std::span<const std::string_view> memberNames,
                                            std::span<const TypeInfo> memberTypes) {
  Record(RecordType::SystemClassWithMembersAndTypes);
  ClassInfo(objectId, name, memberNames);
  MemberTypeInfo(memberTypes);
}

void Writer::ClassWithMembers(std::int32_t objectId, std::string_view name,
                              std::span<const std::string_view> memberNames,
                              std::int32_t libraryId) {
  Record(RecordType::ClassWithMembers);
  ClassInfo(objectId, name, memberNames);
  Int32(libraryId);
}

void Writer::SystemClassWithMembers(std::int32_t objectId, std::string_view name,
                                    std::span<const std::string_view> memberNames) {
  Record(RecordType::SystemClassWithMembers);
  ClassInfo(objectId, name, memberNames);
}

void Writer::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
  Record(RecordType::ClassWithId);
  Int32(objectId);
  Int32(metadataId);
}

void Writer::Untyped(const Primitive& value) {
  // FixedSize is 0 for these two, so the byte loop below would write nothing for them. Decimal
  // goes out as a length-prefixed string, Char as its bare UTF-8 bytes with no length.
  if (value.type == PrimitiveType::Char || value.type == PrimitiveType::Decimal) {
    // A value that holds no string yields empty text and so ends in the defaults below.
    const std::string* s = std::get_if<std::string>(&value.value);
    std::string_view text = s ? std::string_view(*s) : std::string_view();
    if (value.type == PrimitiveType::Decimal) {
      String(text.empty() ? "0" : text);
    } else {
      // A Char must take up at least one byte, or a reader would consume the start of whatever
      // comes next. The explicit length 1 is needed because a string_view built from "\0" alone
      // would be empty.
      if (text.empty()) text = std::string_view("\0", 1);
      out_.insert(out_.end(), text.begin(), text.end());
    }
    return;
  }
  std::uint64_t bits = Bits(value.value);
  // The type tag sets the width, not the alternative the value happens to hold.
  for (int i = 0; i < FixedSize(value.type); ++i) Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::PrimitiveTyped(const Primitive& value) {
  Record(RecordType::MemberPrimitiveTyped);
  Byte(static_cast<std::uint8_t>(value.type));
  Untyped(value);
}

void Writer::MemberReference(std::int32_t idRef) {
  Record(RecordType::MemberReference);
  Int32(idRef);
}

void Writer::ObjectNull() { Record(RecordType::ObjectNull); }

// Picks the shortest record: 1 null takes one byte, 2 to 255 take two, and 256 or more take five.
// The count should be at least 1, as it is when WriteElements calls.
void Writer::ObjectNulls(std::int32_t count) {
  if (count == 1) {
    ObjectNull();
  } else if (count < 256) {
    Record(RecordType::ObjectNullMultiple256);
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Record(RecordType::ObjectNullMultiple);
    Int32(count);
  }
}

void Writer::ObjectString(std::int32_t objectId, std::string_view value) {
  Record(RecordType::BinaryObjectString);
  Int32(objectId);
  String(value);
}

void Writer::BinaryArray(std::int32_t objectId, ArrayShape shape,
                         std::span<const std::int32_t> lengths,
                         std::span<const std::int32_t> lowerBounds, const TypeInfo& element) {
  Record(RecordType::BinaryArray);
  Int32(objectId);
  Byte(static_cast<std::uint8_t>(shape));
  // The rank is the number of lengths, so an array with lower bounds needs one bound per length.
  Int32(static_cast<std::int32_t>(lengths.size()));
  Int32s(lengths);
  if (HasLowerBounds(shape)) Int32s(lowerBounds);
  Byte(static_cast<std::uint8_t>(element.type));
  AdditionalInfo(element);
}

void Writer::ArraySinglePrimitive(std::int32_t objectId, std::int32_t length,
                                  PrimitiveType element) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(objectId);
  Int32(length);
  Byte(static_cast<std::uint8_t>(element));
}

void Writer::ArraySingleObject(std::int32_t objectId, std::int32_t length) {
  Record(RecordType::ArraySingleObject);
  Int32(objectId);
  Int32(length);
}

void Writer::ArraySingleString(std::int32_t objectId, std::int32_t length) {
  Record(RecordType::ArraySingleString);
  Int32(objectId);
  Int32(length);
}

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

namespace {

// A member declared primitive is written as its value alone, since the type is already in the
// metadata. Otherwise the value has to carry its own type: Int32 5 is 05 00 00 00 when declared
// and 08 08 05 00 00 00 when not.
void WriteValue(Writer& w, const Value& v, const TypeInfo* declared) {
  if (const Primitive* p = std::get_if<Primitive>(&v)) {
    if (declared && declared->type == BinaryType::Primitive) {
      w.Untyped(*p);
    } else {
      w.PrimitiveTyped(*p);
    }
  } else if (const Reference* r = std::get_if<Reference>(&v)) {
    w.MemberReference(r->id);
  } else {
    w.ObjectNull();
  }
}

// Array elements: runs of nulls collapse into one record, as the formatter does.
void WriteElements(Writer& w, const std::vector<Value>& items, const TypeInfo& element) {
  // There is no step in the loop header because a run of nulls moves i past the whole run. Three
  // nulls and a reference become 0D 03 and then one MemberReference.
  for (std::size_t i = 0; i < items.size();) {
    if (std::holds_alternative<Null>(items[i])) {
      std::size_t j = i;
      while (j < items.size() && std::holds_alternative<Null>(items[j])) ++j;
      w.ObjectNulls(static_cast<std::int32_t>(j - i));
      i = j;
    } else {
      WriteValue(w, items[i], &element);
      ++i;
    }
  }
}

// The views point into the metadata's own strings, so the result must not outlive it.
std::vector<std::string_view> Names(const ClassMetadata& m) {
  return {m.memberNames.begin(), m.memberNames.end()};
}

}  // namespace

std::vector<std::uint8_t> Write(const Document& document) {
  Writer w;
  w.Header(document.rootId, document.headerId);
  for (const auto& [id, name] : document.libraries) w.Library(id, name);
  // Keyed by address: objects share a written class only if they share the same ClassMetadata
  // instance. The value is the id of the first object written with it.
  std::unordered_map<const ClassMetadata*, std::int32_t> written;
  for (const Object& o : document.objects) {
    if (const StringObject* s = o.AsString()) {
      w.ObjectString(o.id, s->value);
    } else if (const ClassObject* c = o.AsClass()) {
      const ClassMetadata& m = *c->metadata;
      auto it = written.find(&m);
      if (it != written.end()) {
        // If objects 5 and 9 share metadata, 5 carries the full class record and 9 says only "id
        // 9, metadata of 5". This relies on the first one standing earlier in the stream.
        w.ClassWithId(o.id, it->second);
      } else {
        written.emplace(&m, o.id);
        std::vector<std::string_view> names = Names(m);
        switch (m.record) {
          case RecordType::SystemClassWithMembers: w.SystemClassWithMembers(o.id, m.name, names); break;
          case RecordType::ClassWithMembers: w.ClassWithMembers(o.id, m.name, names, m.libraryId); break;
          case RecordType::SystemClassWithMembersAndTypes:
            w.SystemClassWithMembersAndTypes(o.id, m.name, names, m.memberTypes);
            break;
          default:
            w.ClassWithMembersAndTypes(o.id, m.name, names, m.memberTypes, m.libraryId);
        }
      }
      for (std::size_t i = 0; i < c->values.size(); ++i) {
        // A null type makes WriteValue tag primitives with their type, which is needed for the
        // class records that declare no member types.
        WriteValue(w, c->values[i], m.HasTypes() && i < m.memberTypes.size() ? &m.memberTypes[i] : nullptr);
      }
    } else if (const ArrayObject* a = o.AsArray()) {
      // The three ArraySingle records have room for one length only; an array without lengths
      // counts as empty. BinaryArray takes the whole list instead.
      auto length = a->lengths.empty() ? 0 : a->lengths[0];
      switch (a->record) {
        case RecordType::ArraySinglePrimitive: w.ArraySinglePrimitive(o.id, length, a->element.primitive); break;
        case RecordType::ArraySingleObject: w.ArraySingleObject(o.id, length); break;
        case RecordType::ArraySingleString: w.ArraySingleString(o.id, length); break;
        default: w.BinaryArray(o.id, a->shape, a->lengths, a->lowerBounds, a->element);
      }
      if (a->HoldsRaw()) {
        // Raw elements are already in wire form and are copied as one block.
        w.Raw(a->raw);
      } else {
        WriteElements(w, a->items, a->element);
      }
    }
  }
  w.MessageEnd();
  return w.Take();
}

}  // namespace engine::nrbf
