/*
 * Parses an MS-NRBF byte stream into a Document, checking every length, id and type code on the
 * way. Read runs a Parser whose Run loop takes top-level records until MessageEnd; ReadObject
 * dispatches each object record, and ReadValues calls back into it for records nested inside
 * members or array elements. All of them advance one shared position and add to one document, so
 * fields must be read in exact stream order. Any problem throws a Failure with its byte offset,
 * which Read turns into an Error. References are checked last, since they may point forward.
 */
#include "engine/nrbf/reader.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// The CLR's limits: arrays have at most 32 dimensions and fewer than 2^31 elements.
constexpr std::int32_t kMaxRank = 32;
constexpr std::uint64_t kMaxElements = 0x7FFFFFFFu;

// A null name prints as "?", because appending a null pointer to a std::string is undefined.
void Append(std::string& s, const char* v) { s += v ? v : "?"; }
void Append(std::string& s, const std::string& v) { s += v; }
template <class N, class = std::enable_if_t<std::is_integral_v<N>>>
void Append(std::string& s, N n) {
  // to_string promotes a byte to int, so a record type of 17 prints as "17" and not as a control
  // character.
  s += std::to_string(n);
}
// The Append overload for What is declared further down; it is still found through its argument's
// namespace when Cat is instantiated.
template <class... A>
std::string Cat(const A&... a) {
  std::string s;
  (Append(s, a), ...);
  return s;
}

// Names from the stream go into messages quoted, short and printable.
std::string Quote(std::string_view v) {
  std::string s = "\"";
  std::size_t n = 0;
  for (unsigned char c : v) {
    // Counts bytes, not characters: the 81st byte is replaced by the dots.
    if (++n > 80) {
      s += "...";
      break;
    }
    // Quotes and backslashes are escaped as well, so the end of the quoted name stays unambiguous.
    // A newline, 0x0A, comes out as \x0a.
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      static const char* hex = "0123456789abcdef";
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

// What a field is, for messages; member and element descriptions are only
// spelled out when a message needs them.
class What {
 public:
  What(const char* text) : text_(text) {}
  What(std::string_view text) : text_(text) {}
  // Only a view is kept, so the string must outlive the What. A temporary built in a call's
  // argument list does, as it lives until the call's full expression ends.
  What(const std::string& text) : text_(text) {}
  static What Member(const ClassMetadata* meta, std::size_t i) {
    What w("");
    w.meta_ = meta;
    w.index_ = i;
    return w;
  }
  static What Element(std::size_t i) {
    What w("");
    w.element_ = true;
    w.index_ = i;
    return w;
  }
  std::string ToString() const {
    if (meta_) {
      return "member " + Quote(meta_->memberNames[index_]) + " of class " + Quote(meta_->name);
    }
    if (element_) return "array element " + std::to_string(index_);
    return std::string(text_);
  }

 private:
  std::string_view text_;
  const ClassMetadata* meta_ = nullptr;
  std::size_t index_ = 0;
  bool element_ = false;
};

void Append(std::string& s, const What& w) { s += w.ToString(); }

// Accepts only complete, shortest-form sequences. In each branch n is the number of continuation
// bytes and cp starts with the payload bits of the lead byte.
bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // i + n is the index of the sequence's last byte, so it has to lie inside the string.
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    // Smallest code point that needs n continuation bytes, which rules out overlong forms: C0 80
    // decodes to 0, below 0x80, and is refused. UTF-16 surrogates are refused too.
    static const std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Thrown by Parser::Fail from any nesting depth and caught in Read, so it never reaches a caller
// of this reader.
struct Failure {
  std::size_t offset;
  std::string message;
};

// Single use: Run moves the document out at the end. pos_ only moves forward and never passes the
// end of in_, which is what keeps Left() from wrapping.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> in, const Limits& limits) : in_(in), limits_(limits) {
    // Null runs describe many values in a few bytes; bound them by the input's size,
    // so a small stream cannot make the reader allocate much.
    const std::size_t scaled = 256 + limits_.valuesPerByte * in.size();
    // The limit is only ever lowered. If valuesPerByte were 4, a 100-byte stream could hold at
    // most 256 + 400 = 656 values, given a larger maxValues.
    if (in.size() < limits_.maxValues && scaled < limits_.maxValues) limits_.maxValues = scaled;
  }

  Document Run() {
    if (in_.empty()) Fail(0, "empty input: no SerializationHeaderRecord");
    if (in_[0] != 0) {
      Fail(0, Cat("the stream starts with record type ", in_[0],
                  ", not a SerializationHeaderRecord"));
    }
    // The header is consumed by hand here and counts as a record; ReadRecordType refuses any
    // further one.
    CountRecord(0);
    pos_ = 1;
    doc_.rootId = I32("the header's root id");
    doc_.headerId = I32("the header's header id");
    std::size_t versionAt = pos_;
    std::int32_t major = I32("the header's major version");
    std::int32_t minor = I32("the header's minor version");
    if (major != 1 || minor != 0) {
      Fail(versionAt, Cat("format version ", major, ".", minor, " (only 1.0 exists)"));
    }

    for (;;) {
      if (Left() == 0) Fail(pos_, "cut short: the stream ends before its MessageEnd record");
      // Offset of the record's type byte, which becomes the object's offset in the document and
      // the place named in errors.
      std::size_t at = pos_;
      RecordType t = ReadRecordType();
      if (t == RecordType::MessageEnd) break;
      switch (t) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
          Fail(at, Cat(Name(t), " record: remoting messages are not supported"));
        default:
          // Nulls, references and typed primitives have a meaning only as a member or element
          // value, so they are refused at the top level.
          if (!IsObjectRecord(t)) {
            Fail(at, Cat(Name(t), " record where an object record was expected"));
          }
          ReadObject(t, at, 1);
      }
    }
    if (Left() != 0) Fail(pos_, Cat(Left(), " bytes after the MessageEnd record"));
    // Offset 1 is where the header's root id is stored.
    if (doc_.Find(doc_.rootId) == nullptr) {
      Fail(1, Cat("the root object ", doc_.rootId, " named by the header is not in the stream"));
    }
    // A reference may name an object that comes later in the stream, so none can be judged until
    // every record has been read.
    for (const PendingRef& r : refs_) {
      if (doc_.Find(r.id) == nullptr) {
        Fail(r.offset, Cat("MemberReference to object ", r.id, ", which the stream does not contain"));
      }
    }
    // Without the move, returning a member would copy the whole document.
    return std::move(doc_);
  }

 private:
  struct PendingRef {
    std::int32_t id;
    std::size_t offset;
  };

  // Being noreturn, it lets callers carry on after a failed check without a return or break of
  // their own.
  [[noreturn]] void Fail(std::size_t at, std::string message) {
    throw Failure{at, std::move(message)};
  }

  std::size_t Left() const { return in_.size() - pos_; }

  void Need(std::size_t n, const What& what) {
    // Compares against what is left instead of adding n to pos_, a sum that could wrap for a huge
    // n.
    if (n > Left()) {
      Fail(pos_, Cat("cut short: ", what, ": ", n, " bytes needed, ", Left(), " left"));
    }
  }

  std::uint8_t U8(const What& what) {
    Need(1, what);
    return in_[pos_++];
  }

  std::uint64_t LittleEndian(std::size_t n, const What& what) {
    Need(n, what);
    std::uint64_t v = 0;
    // Assembled byte by byte, so the result does not depend on the host's byte order: 34 12 gives
    // 0x1234.
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }

  std::int32_t I32(const What& what) {
    // Goes through uint32_t to keep the bit pattern: FF FF FF FF becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4, what)));
  }

  // The length prefix holds 7 bits per byte, lowest first, with the top bit set while more follow.
  // AC 02 gives 0x2C + (2 << 7) = 300.
  std::string String(const What& what) {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = U8(what);
      // Four bytes supply 28 bits, so the fifth may add only three more. A value up to 7 also has
      // its top bit clear, which ends the loop here at the latest.
      if (i == 4 && b > 0x07) Fail(at, Cat("the length of ", what, " does not fit 31 bits"));
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Checked before the string is built, so a false length cannot cause a large allocation.
    if (length > Left()) {
      Fail(at, Cat("cut short: ", what, " of ", length, " bytes, ", Left(), " left"));
    }
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
    if (!ValidUtf8(s)) Fail(at, Cat(what, " is not valid UTF-8"));
    pos_ += length;
    return s;
  }

  void CountRecord(std::size_t at) {
    if (++records_ > limits_.maxRecords) Fail(at, Cat("more than ", limits_.maxRecords, " records"));
  }

  // Callers count before they store, so an excessive run is refused before memory is taken for it.
  // Fixed-size primitive array elements are not counted, as their own bytes in the stream bound
  // them.
  void CountValues(std::size_t n, std::size_t at) {
    values_ += n;
    if (values_ > limits_.maxValues) {
      Fail(at, Cat("more than ", limits_.maxValues, " member values and array elements"));
    }
  }

  RecordType ReadRecordType() {
    std::size_t at = pos_;
    std::uint8_t b = U8("a record type");
    auto t = static_cast<RecordType>(b);
    if (!IsValid(t)) Fail(at, Cat("unknown record type ", b));
    if (t == RecordType::SerializedStreamHeader) Fail(at, "a second SerializationHeaderRecord");
    CountRecord(at);
    return t;
  }

  static bool IsClassRecord(RecordType t) {
    return t == RecordType::ClassWithId || t == RecordType::SystemClassWithMembers ||
           t == RecordType::ClassWithMembers || t == RecordType::SystemClassWithMembersAndTypes ||
           t == RecordType::ClassWithMembersAndTypes;
  }

  static bool IsObjectRecord(RecordType t) {
    return IsClassRecord(t) || t == RecordType::BinaryObjectString ||
           t == RecordType::BinaryArray || t == RecordType::ArraySinglePrimitive ||
           t == RecordType::ArraySingleObject || t == RecordType::ArraySingleString;
  }

  void ReadLibrary() {
    std::size_t idAt = pos_;
    std::int32_t id = I32("BinaryLibrary's library id");
    std::string name = String("BinaryLibrary's library name");
    // emplace leaves an existing entry alone and reports false, which is how a duplicate id shows
    // up.
    if (!doc_.libraries.emplace(id, std::move(name)).second) {
      Fail(idAt, Cat("library id ", id, " is defined twice"));
    }
  }

  // Unlike object references, a library has to be defined before the first record that names it.
  void CheckLibrary(std::int32_t id, std::size_t at) {
    if (doc_.libraries.count(id) == 0) {
      Fail(at, Cat("library id ", id, " has no BinaryLibrary record before it"));
    }
  }

  std::int32_t ObjectId(const What& what) {
    std::size_t at = pos_;
    std::int32_t id = I32(what);
    // Only 0 is refused; negative ids are accepted.
    if (id == 0) Fail(at, Cat(what, " is 0"));
    return id;
  }

  // Adds the object before its contents are read, so a parent precedes the objects nested in it.
  // Returns an index and not a pointer, because nested objects grow the vector and may move its
  // elements.
  std::size_t Register(std::int32_t id, std::size_t at, decltype(Object::body) body) {
    if (const Object* first = doc_.Find(id)) {
      Fail(at, Cat("object id ", id, " is used twice (first by the record at byte ", first->offset,
                   ")"));
    }
    std::size_t index = doc_.objects.size();
    doc_.Add(Object{id, at, std::move(body)});
    return index;
  }

  // perItem is the least number of bytes one item can take, so an impossible count fails before
  // anything is allocated. Pass 0 where items may take less than a byte each, as array elements
  // covered by a run of nulls do.
  std::int32_t Count(const What& what, std::size_t perItem) {
    std::size_t at = pos_;
    std::int32_t n = I32(what);
    if (n < 0) Fail(at, Cat(what, " is negative (", n, ")"));
    if (perItem != 0 && static_cast<std::uint64_t>(n) * perItem > Left()) {
      Fail(at, Cat(what, " of ", n, " needs at least ", static_cast<std::uint64_t>(n) * perItem,
                   " bytes, ", Left(), " left"));
    }
    return n;
  }

  PrimitiveType ReadPrimitiveType(const What& what) {
    std::size_t at = pos_;
    std::uint8_t b = U8(what);
    auto t = static_cast<PrimitiveType>(b);
    if (!IsValueType(t)) Fail(at, Cat("invalid primitive type ", b, " for ", what));
    return t;
  }

  BinaryType ReadBinaryType(const What& what) {
    std::size_t at = pos_;
    std::uint8_t b = U8(what);
    auto t = static_cast<BinaryType>(b);
    if (!IsValid(t)) Fail(at, Cat("unknown binary type ", b, " for ", what));
    return t;
  }

  // Reads what follows a type code for the kinds that carry more; the others have no extra bytes,
  // so nothing is consumed for them.
  void ReadAdditionalInfo(TypeInfo& t, const What& what) {
    switch (t.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = ReadPrimitiveType(what);
        break;
      case BinaryType::SystemClass:
        t.className = String(what);
        break;
      case BinaryType::Class: {
        t.className = String(what);
        std::size_t at = pos_;
        t.libraryId = I32(what);
        CheckLibrary(t.libraryId, at);
        break;
      }
      default:
        break;
    }
  }

  // The stream holds the bare value with no type code, so the caller supplies the type from a
  // declaration or from a code it has just read.
  Primitive ReadUntyped(PrimitiveType type, const What& what) {
    Primitive p;
    p.type = type;
    std::size_t at = pos_;
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t b = U8(what);
        if (b > 1) Fail(at, Cat("Boolean ", what, " is ", b, ", neither 0 nor 1"));
        p.value = b == 1;
        break;
      }
      case PrimitiveType::Byte: p.value = static_cast<std::uint8_t>(LittleEndian(1, what)); break;
      case PrimitiveType::SByte:
        p.value = static_cast<std::int8_t>(static_cast<std::uint8_t>(LittleEndian(1, what)));
        break;
      case PrimitiveType::Int16:
        p.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(LittleEndian(2, what)));
        break;
      case PrimitiveType::UInt16: p.value = static_cast<std::uint16_t>(LittleEndian(2, what)); break;
      case PrimitiveType::Int32:
        p.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4, what)));
        break;
      case PrimitiveType::UInt32: p.value = static_cast<std::uint32_t>(LittleEndian(4, what)); break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        p.value = static_cast<std::int64_t>(LittleEndian(8, what));
        break;
      case PrimitiveType::UInt64: p.value = LittleEndian(8, what); break;
      case PrimitiveType::Single: {
        auto bits = static_cast<std::uint32_t>(LittleEndian(4, what));
        float f;
        static_assert(sizeof f == sizeof bits);
        // Copies the bits unchanged, so NaN payloads and signed zeros are not altered by a numeric
        // conversion.
        std::memcpy(&f, &bits, sizeof f);
        p.value = f;
        break;
      }
      case PrimitiveType::Double: {
        std::uint64_t bits = LittleEndian(8, what);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        p.value = d;
        break;
      }
      case PrimitiveType::Char: {
        std::uint8_t lead = U8(what);
        // Number of continuation bytes implied by the lead byte. A stray lead such as 0x80 falls
        // into the last case and is then refused by ValidUtf8.
        std::size_t n = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
        Need(n, what);
        std::string s(1, static_cast<char>(lead));
        s.append(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        if (!ValidUtf8(s)) Fail(at, Cat("Char ", what, " is not one UTF-8 character"));
        p.value = std::move(s);
        break;
      }
      case PrimitiveType::Decimal: {
        std::string s = String(what);
        // Requires at least one digit, so "-" or "." alone fails, and allows a minus sign only in
        // front. The text is kept as it is, which avoids rounding.
        bool digit = false, ok = !s.empty();
        for (std::size_t i = 0; i < s.size() && ok; ++i) {
          char c = s[i];
          if (c >= '0' && c <= '9') digit = true;
          else if (!(c == '.' || (c == '-' && i == 0))) ok = false;
        }
        if (!ok || !digit) Fail(at, Cat("Decimal ", what, " ", Quote(s), " is not a number"));
        p.value = std::move(s);
        break;
      }
      default:
        Fail(at, Cat("invalid primitive type for ", what));
    }
    return p;
  }

  // Reads n member values (meta set) or n array elements (element set), which
  // may be inline primitives, records, or runs of nulls.
  void ReadValues(std::vector<Value>& out, std::size_t n, const ClassMetadata* meta,
                  const TypeInfo* element, std::size_t depth) {
    // Counts values filled, not records read: a run of nulls advances it by several, a library
    // record not at all.
    std::size_t i = 0;
    while (i < n) {
      // Null when the class record carried no types; each value must then come as a record of its
      // own.
      const TypeInfo* type = meta ? (meta->HasTypes() ? &meta->memberTypes[i] : nullptr) : element;
      What what = meta ? What::Member(meta, i) : What::Element(i);
      std::size_t at = pos_;
      // A member or element declared primitive is stored bare, with no record type byte in front,
      // so it must be handled before ReadRecordType.
      if (type && type->type == BinaryType::Primitive) {
        CountValues(1, at);
        out.emplace_back(ReadUntyped(type->primitive, what));
        ++i;
        continue;
      }
      if (Left() == 0) Fail(at, Cat("cut short: the stream ends before ", what));
      RecordType t = ReadRecordType();
      switch (t) {
        // A library may be defined between two values. It fills no slot, so the loop goes round
        // again for the same index.
        case RecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case RecordType::MemberPrimitiveTyped: {
          // A primitive with its own type code fits only a slot declared Object or one without a
          // declaration.
          if (type && type->type != BinaryType::Object) {
            Fail(at, Cat("MemberPrimitiveTyped for ", what, ", declared ", Name(type->type)));
          }
          PrimitiveType p = ReadPrimitiveType(what);
          CountValues(1, at);
          out.emplace_back(ReadUntyped(p, what));
          ++i;
          break;
        }
        case RecordType::MemberReference: {
          std::size_t idAt = pos_;
          std::int32_t id = ObjectId("MemberReference's id");
          // Remembered with its offset so that Run can report a missing target at the place that
          // names it.
          refs_.push_back({id, idAt});
          CountValues(1, at);
          out.emplace_back(Reference{id});
          ++i;
          break;
        }
        case RecordType::ObjectNull:
          CountValues(1, at);
          out.emplace_back(Null{});
          ++i;
          break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          std::size_t countAt = pos_;
          std::int64_t count = t == RecordType::ObjectNullMultiple256
                                   ? U8("the null count")
                                   : static_cast<std::int64_t>(I32("the null count"));
          if (count < 1) Fail(countAt, Cat("null count ", count, " is not positive"));
          // n - i cannot wrap, as i < n here. With n = 5 and i = 2, a run of 3 fits and a run of 4
          // is refused.
          if (static_cast<std::uint64_t>(count) > n - i) {
            Fail(countAt, Cat("a run of ", count, " nulls at ", what, " overruns the ", n - i,
                              " values left"));
          }
          CountValues(static_cast<std::size_t>(count), at);
          out.insert(out.end(), static_cast<std::size_t>(count), Value{Null{}});
          i += static_cast<std::size_t>(count);
          break;
        }
        default:
          if (!IsObjectRecord(t)) Fail(at, Cat(Name(t), " record where ", what, " was expected"));
          CountValues(1, at);
          // The nested record becomes an object of its own and the slot keeps just its id. out
          // belongs to the caller's frame, so objects added during the recursion do not disturb
          // it.
          out.emplace_back(Reference{ReadObject(t, at, depth + 1)});
          ++i;
      }
    }
  }

  std::int32_t ReadObject(RecordType t, std::size_t at, std::size_t depth) {
    // Each nested record uses more call stack, so the depth is bounded before going further.
    // Top-level records start at 1.
    if (depth > limits_.maxDepth) Fail(at, Cat("records nested deeper than ", limits_.maxDepth));
    switch (t) {
      case RecordType::ClassWithId: return ReadClassWithId(at, depth);
      case RecordType::BinaryObjectString: {
        std::int32_t id = ObjectId("BinaryObjectString's object id");
        std::string value = String("BinaryObjectString's value");
        Register(id, at, StringObject{std::move(value)});
        return id;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(at, depth);
      case RecordType::ArraySinglePrimitive: return ReadArraySinglePrimitive(at);
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return ReadArraySingle(t, at, depth);
      // Only class records get here, since both callers check IsObjectRecord first.
      default: return ReadClass(t, at, depth);
    }
  }

  std::int32_t ReadClass(RecordType t, std::size_t at, std::size_t depth) {
    auto meta = std::make_shared<ClassMetadata>();
    meta->record = t;
    std::int32_t id = ObjectId("the class record's object id");
    meta->definingId = id;
    meta->name = String("the class name");
    // Each member name takes at least its one length byte, hence the 1.
    std::int32_t n = Count("the member count", 1);
    for (std::int32_t i = 0; i < n; ++i) meta->memberNames.push_back(String("a member name"));
    if (meta->HasTypes()) {
      Need(static_cast<std::size_t>(n), "the member types");
      meta->memberTypes.resize(static_cast<std::size_t>(n));
      // The stream lists the type codes of all members first and their extra information
      // afterwards, so the two loops cannot be merged.
      for (std::int32_t i = 0; i < n; ++i) {
        meta->memberTypes[i].type =
            ReadBinaryType(Cat("member ", Quote(meta->memberNames[i])));
      }
      for (std::int32_t i = 0; i < n; ++i) {
        ReadAdditionalInfo(meta->memberTypes[i],
                           Cat("the type of member ", Quote(meta->memberNames[i])));
      }
    }
    if (!meta->IsSystem()) {
      std::size_t libAt = pos_;
      meta->libraryId = I32("the class record's library id");
      CheckLibrary(meta->libraryId, libAt);
    }
    std::size_t index = Register(id, at, ClassObject{meta, {}});
    // Must precede ReadValues: a member may hold another object of this same class, written as
    // ClassWithId. A list node with id 1 can contain the next node, whose metadata id is 1.
    metadata_[id] = meta;
    // Collected in a local and stored at the end through the index, because nested objects may
    // reallocate doc_.objects meanwhile.
    std::vector<Value> values;
    ReadValues(values, meta->memberNames.size(), meta.get(), nullptr, depth);
    std::get<ClassObject>(doc_.objects[index].body).values = std::move(values);
    return id;
  }

  std::int32_t ReadClassWithId(std::size_t at, std::size_t depth) {
    std::int32_t id = ObjectId("ClassWithId's object id");
    std::size_t metaAt = pos_;
    std::int32_t metadataId = I32("ClassWithId's metadata id");
    // Only full class records are entered in metadata_, so the id of an object that was itself
    // read from a ClassWithId does not serve as a metadata id.
    auto it = metadata_.find(metadataId);
    if (it == metadata_.end()) {
      Fail(metaAt, Cat("ClassWithId names metadata id ", metadataId,
                       ", which no earlier class record defined"));
    }
    // Copied out of the map because nested class records insert into it, and a rehash would
    // invalidate the iterator.
    std::shared_ptr<const ClassMetadata> meta = it->second;
    std::size_t index = Register(id, at, ClassObject{meta, {}});
    std::vector<Value> values;
    ReadValues(values, meta->memberNames.size(), meta.get(), nullptr, depth);
    std::get<ClassObject>(doc_.objects[index].body).values = std::move(values);
    return id;
  }

  void ReadPrimitiveElements(ArrayObject& a, std::uint64_t count) {
    int size = FixedSize(a.element.primitive);
    std::string what = Cat("the ", count, " ", Name(a.element.primitive), " elements");
    if (size > 0) {
      std::size_t at = pos_;
      // Checked before the copy: 1,000 elements of 4 bytes need 4,000 bytes in the stream.
      Need(static_cast<std::size_t>(count) * static_cast<std::size_t>(size), what);
      a.raw.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                   in_.begin() + static_cast<std::ptrdiff_t>(pos_ + count * size));
      if (a.element.primitive == PrimitiveType::Boolean) {
        for (std::size_t i = 0; i < a.raw.size(); ++i) {
          if (a.raw[i] > 1) {
            // Each Boolean is one byte, so the element's index is also its distance from the start
            // of the data.
            Fail(at + i, Cat("Boolean array element ", i, " is ", a.raw[i], ", neither 0 nor 1"));
          }
        }
      }
      pos_ += a.raw.size();
      return;
    }
    // An element without a fixed size still takes at least one byte, so a count above the bytes
    // left cannot be met, and Need reports it before the loop starts.
    if (count > Left()) Need(static_cast<std::size_t>(count), what);
    for (std::uint64_t i = 0; i < count; ++i) {
      CountValues(1, pos_);
      a.items.emplace_back(ReadUntyped(a.element.primitive, What::Element(i)));
    }
  }

  std::int32_t ReadArraySinglePrimitive(std::size_t at) {
    std::int32_t id = ObjectId("the array's object id");
    std::int32_t length = Count("the array length", 0);
    ArrayObject a;
    a.record = RecordType::ArraySinglePrimitive;
    a.lengths = {length};
    a.element = TypeInfo::Of(ReadPrimitiveType("the array's element type"));
    // An empty array holds the place, so a duplicate id is reported before any element is read;
    // the finished array replaces it below.
    std::size_t index = Register(id, at, ArrayObject{});
    ReadPrimitiveElements(a, static_cast<std::uint64_t>(length));
    doc_.objects[index].body = std::move(a);
    return id;
  }

  std::int32_t ReadArraySingle(RecordType t, std::size_t at, std::size_t depth) {
    std::int32_t id = ObjectId("the array's object id");
    std::int32_t length = Count("the array length", 0);
    ArrayObject a;
    a.record = t;
    a.lengths = {length};
    // The element type decides what ReadValues accepts: typed primitives may appear in an Object
    // array but not in a String one.
    a.element.type = t == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    std::size_t index = Register(id, at, ArrayObject{});
    ReadValues(a.items, static_cast<std::size_t>(length), nullptr, &a.element, depth);
    doc_.objects[index].body = std::move(a);
    return id;
  }

  std::int32_t ReadBinaryArray(std::size_t at, std::size_t depth) {
    std::int32_t id = ObjectId("the array's object id");
    ArrayObject a;
    a.record = RecordType::BinaryArray;
    std::size_t shapeAt = pos_;
    std::uint8_t s = U8("the array shape");
    a.shape = static_cast<ArrayShape>(s);
    if (!IsValid(a.shape)) Fail(shapeAt, Cat("unknown array shape ", s));
    std::size_t rankAt = pos_;
    std::int32_t rank = I32("the array rank");
    bool rectangular = a.shape == ArrayShape::Rectangular || a.shape == ArrayShape::RectangularOffset;
    // Only the rectangular shapes may have more than one dimension.
    if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) {
      Fail(rankAt, Cat("rank ", rank, " for a ", Name(a.shape), " array"));
    }
    std::size_t dims = static_cast<std::size_t>(rank);
    // Four bytes per dimension for the length, and four more for the lower bound where the shape
    // has one.
    Need(dims * (HasLowerBounds(a.shape) ? 8 : 4), "the array lengths");
    std::uint64_t count = 1;
    for (std::size_t d = 0; d < dims; ++d) {
      std::size_t lenAt = pos_;
      std::int32_t len = I32("an array length");
      if (len < 0) Fail(lenAt, Cat("array length ", len, " is negative"));
      a.lengths.push_back(len);
      count *= static_cast<std::uint64_t>(len);
      // Tested after every factor, so the product stays below 2^62 and cannot wrap. Lengths 65536
      // and 65536 give 2^32 and fail at the second; a length of 0 makes the array empty.
      if (count > kMaxElements) Fail(lenAt, "the array has 2^31 elements or more");
    }
    if (HasLowerBounds(a.shape)) {
      for (std::size_t d = 0; d < dims; ++d) a.lowerBounds.push_back(I32("a lower bound"));
    }
    a.element.type = ReadBinaryType("the array's element type");
    ReadAdditionalInfo(a.element, "the array's element type");
    std::size_t index = Register(id, at, ArrayObject{});
    if (a.element.type == BinaryType::Primitive) {
      ReadPrimitiveElements(a, count);
    } else {
      // Elements that are not primitives are records, which may nest, so the depth is passed on.
      ReadValues(a.items, static_cast<std::size_t>(count), nullptr, &a.element, depth);
    }
    doc_.objects[index].body = std::move(a);
    return id;
  }

  std::span<const std::uint8_t> in_;
  Limits limits_;
  std::size_t pos_ = 0;
  std::size_t records_ = 0;
  std::size_t values_ = 0;
  Document doc_;
  // Keyed by the object id of the class record that defined the layout; objects of one class share
  // the same entry.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassMetadata>> metadata_;
  std::vector<PendingRef> refs_;
};

}  // namespace

std::string ErrorText(const Error& error) { return "byte " + std::to_string(error.offset) + ": " + error.message; }

// The document holds copies of everything it needs, so the input bytes may be released afterwards.
// Only Failure is caught: other exceptions, such as a failed allocation, pass through to the
// caller.
Result<Document> Read(std::span<const std::uint8_t> bytes, const Limits& limits) {
  try {
    return Parser(bytes, limits).Run();
  } catch (Failure& f) {
    return Error{Errc::Invalid, std::move(f.message), f.offset};
  }
}

}  // namespace engine::nrbf
