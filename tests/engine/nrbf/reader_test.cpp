/*
 * Checks the NRBF reader and writer against each other and against a stored byte array,
 * kFormatterBag. That array is read and its object graph is followed by reference ids, then
 * written, read and written again to see that the output no longer changes. Broken streams are
 * built with the writer, with raw bytes where a valid call cannot express the fault, and each must
 * fail at an exact byte offset with a telling message. Further tests cut, randomise and mutate
 * input and tighten or loosen the limits. Offsets in the table depend on the fixed prefix that
 * Stream writes, so a change to that prefix moves them.
 */
#include "engine/nrbf/reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/nrbf/writer.h"
#include "formatter_bag.h"

namespace nrbf = engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Bag() { return Bytes(std::begin(kFormatterBag), std::end(kFormatterBag)); }

// Follows a reference value to its object. The value must hold a Reference: std::get throws
// std::bad_variant_access for a Null or an inline Primitive, which fails the test. The check is an
// EXPECT because gtest's ASSERT macros work only in functions that return void.
const nrbf::Object& Deref(const nrbf::Document& d, const nrbf::Value& v) {
  const nrbf::Object* o = d.Find(std::get<nrbf::Reference>(v).id);
  EXPECT_NE(o, nullptr);
  return *o;
}

// Throws std::bad_variant_access when the member is a reference or null, so a wrongly decoded
// member kind fails here and not in a later comparison.
const nrbf::Primitive& Prim(const nrbf::Value& v) { return std::get<nrbf::Primitive>(v); }

TEST(NrbfReader, ReadsWhatTheFormatterWrote) {
  auto doc = nrbf::Read(Bag());
  ASSERT_TRUE(doc) << nrbf::ErrorText(doc.error());
  EXPECT_EQ(doc->libraries.at(2), "Mix, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  const nrbf::ClassObject* bag = doc->Root()->AsClass();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->metadata->name, "Bag");
  EXPECT_EQ(bag->metadata->memberNames.size(), 13u);

  EXPECT_EQ(Deref(*doc, *bag->Member("Title")).AsString()->value, "bag");
  const nrbf::ClassObject* first = Deref(*doc, *bag->Member("First")).AsClass();
  const nrbf::ClassObject* second = Deref(*doc, *bag->Member("Second")).AsClass();
  ASSERT_TRUE(first && second);
  // This compares pointers, not contents: equal but separately stored metadata would fail.
  EXPECT_EQ(first->metadata, second->metadata) << "ClassWithId shares the first record's metadata";
  EXPECT_EQ(std::get<double>(Prim(*first->Member("Weight")).value), 1.5);
  EXPECT_EQ(std::get<double>(Prim(*second->Member("Weight")).value), 2.5);
  // Both names point at one string object.
  EXPECT_EQ(std::get<nrbf::Reference>(*first->Member("Name")),
            std::get<nrbf::Reference>(*second->Member("Name")));
  const nrbf::Object& at = Deref(*doc, *first->Member("At"));
  EXPECT_LT(at.id, 0) << "inline value types carry negative ids";
  EXPECT_EQ(std::get<std::int32_t>(Prim(*at.AsClass()->Member("Y")).value), 2);

  const nrbf::ArrayObject* things = Deref(*doc, *bag->Member("Things")).AsArray();
  ASSERT_NE(things, nullptr);
  ASSERT_EQ(things->items.size(), 6u);
  // The first element must carry the id that the member First carries, so the array points at the
  // same object and not at a copy.
  EXPECT_EQ(std::get<nrbf::Reference>(things->items[0]).id, doc->Find(std::get<nrbf::Reference>(*bag->Member("First")).id)->id);
  // Nulls take up real slots, so the indexes after them stay right: one reference, four nulls and
  // then the string at index 5 make up the six items.
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(std::holds_alternative<nrbf::Null>(things->items[i]));
  EXPECT_EQ(Deref(*doc, things->items[5]).AsString()->value, "tail");

  const nrbf::ArrayObject* counts = Deref(*doc, *bag->Member("Counts")).AsArray();
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(counts->Int32At(1), -2);
  // A position without a value gives nullopt, not an exception or a zero.
  EXPECT_EQ(counts->Int32At(3), std::nullopt);

  const nrbf::ArrayObject* tags = Deref(*doc, *bag->Member("Tags")).AsArray();
  ASSERT_NE(tags, nullptr);
  // Equal items here are equal references, so the repeated tag is one string object used twice.
  EXPECT_EQ(tags->items[0], tags->items[2]);
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(tags->items[1]));

  // A Char is held as a UTF-8 string, so one character may take two bytes, as it does here.
  EXPECT_EQ(std::get<std::string>(Prim(*bag->Member("Letter")).value), "\xC3\xA9");
  // A Decimal stays text, which keeps the trailing zero that a conversion to double would lose.
  EXPECT_EQ(std::get<std::string>(Prim(*bag->Member("Price")).value), "12.50");
  EXPECT_EQ(std::get<std::int64_t>(Prim(*bag->Member("Big")).value), -5);
  EXPECT_EQ(std::get<bool>(Prim(*bag->Member("Flag")).value), true);
  // The whole Primitive is compared, so the boxed value has to keep its type as well as its
  // number.
  EXPECT_EQ(Prim(*bag->Member("Boxed")), nrbf::Primitive::Int32(7));
  EXPECT_EQ(Prim(*bag->Member("Span")).type, nrbf::PrimitiveType::TimeSpan);
  // TimeSpan counts ticks of 100 ns, so 900,000,000 ticks are 90 seconds.
  EXPECT_EQ(std::get<std::int64_t>(Prim(*bag->Member("Span")).value), 900'000'000);

  const nrbf::ArrayObject* jag = Deref(*doc, *bag->Member("Jag")).AsArray();
  ASSERT_NE(jag, nullptr);
  EXPECT_EQ(jag->shape, nrbf::ArrayShape::Jagged);
  // The inner arrays of a jagged array are objects of their own, reached through references, and
  // so an inner array may also be null.
  EXPECT_EQ(Deref(*doc, jag->items[0]).AsArray()->Int32At(0), 1);
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(jag->items[1]));
}

TEST(NrbfWriter, DocumentWritesBackToTheSameContent) {
  auto doc = nrbf::Read(Bag());
  ASSERT_TRUE(doc);
  Bytes once = nrbf::Write(*doc);
  auto again = nrbf::Read(once);
  ASSERT_TRUE(again) << nrbf::ErrorText(again.error());
  // The second output is compared with the writer's first output and not with the original bytes.
  // The test thus asks for a stable encoding, while the loop below checks that the content
  // survived.
  EXPECT_EQ(nrbf::Write(*again), once);
  EXPECT_EQ(again->objects.size(), doc->objects.size());
  EXPECT_EQ(again->libraries, doc->libraries);
  for (const nrbf::Object& o : doc->objects) {
    const nrbf::Object* p = again->Find(o.id);
    ASSERT_NE(p, nullptr) << o.id;
    // The variant index tells which kind of record the body is. It has to match before the class
    // and array branches below can use the same accessor on both objects.
    EXPECT_EQ(p->body.index(), o.body.index());
    if (o.AsClass()) {
      EXPECT_EQ(p->AsClass()->values, o.AsClass()->values);
      EXPECT_EQ(p->AsClass()->metadata->memberTypes, o.AsClass()->metadata->memberTypes);
    }
    if (o.AsArray()) {
      EXPECT_EQ(p->AsArray()->raw, o.AsArray()->raw);
      EXPECT_EQ(p->AsArray()->items, o.AsArray()->items);
    }
  }
}

// Builds streams with the writer: header, one library, then `body`, then MessageEnd.
Bytes Stream(const std::function<void(nrbf::Writer&)>& body, bool end = true) {
  nrbf::Writer w;
  // Root id 1 means that a body meant to be accepted has to define object 1. The library id 2
  // written next is the one that OneMemberClass refers to.
  w.Header(1);
  w.Library(2, "Lib");
  body(w);
  // Leaving this out yields a stream that stops after its last record, which the missing
  // MessageEnd case needs.
  if (end) w.MessageEnd();
  return w.Take();
}

// A class "C" with one member "m" of the given type.
void OneMemberClass(nrbf::Writer& w, std::int32_t id, const nrbf::TypeInfo& type) {
  const std::string_view names[] = {"m"};
  const nrbf::TypeInfo types[] = {type};
  // Writes only the class record, which takes 18 bytes for a String or Object member and 19 for a
  // primitive, whose type adds a byte. The caller must write the member's value next, unless the
  // case is to fail inside the record itself.
  w.ClassWithMembersAndTypes(id, "C", names, types, 2);
}

// Takes ints so that call sites can list plain literals; each is cut down to its low 8 bits.
void Append(Bytes& b, std::initializer_list<int> v) {
  for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
}

// One row of the rejection table. The stream is built by a function when the loop reaches the row,
// and both the offset and a part of the message must match, so a stream refused for the wrong
// reason still fails the test.
struct BadStream {
  const char* name;
  std::function<Bytes()> make;
  std::size_t offset;
  const char* message;  // part of the message
};

// Offsets: the header is 17 bytes and library(2, "Lib") 9, so the first record
// after them starts at byte 26.
constexpr std::size_t kBody = 26;

// Offsets point at the field that is at fault, not at the start of its record. For a one-member
// class "C" with member "m", counted from kBody: id at 1, name at 5, member count at 7, member
// name at 11, binary type at 13, primitive type at 14 if there is one, then the 4-byte library id
// and the value.
TEST(NrbfReader, RejectsMalformedStreamsSayingWhatAndWhere) {
  const nrbf::TypeInfo object{nrbf::BinaryType::Object, {}, {}, 0};
  const nrbf::TypeInfo int32 = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32);
  // Some of these lambdas capture object and int32 by reference, so they must be called while this
  // test's locals are alive, as the loop below does.
  const BadStream cases[] = {
      {"empty", [] { return Bytes{}; }, 0, "empty input"},
      {"no header", [] { return Bytes{5, 0, 0}; }, 0, "not a SerializationHeaderRecord"},
      {"version 2.0",
       [] {
         Bytes b = Stream([](nrbf::Writer&) {});
         // Byte 9 is the low byte of the major version: the record type takes one byte, and the
         // root id and header id take four each.
         b[9] = 2;
         return b;
       },
       9, "format version 2.0"},
      {"unknown record type",
       [] { return Stream([](nrbf::Writer& w) { w.Raw(std::vector<std::uint8_t>{0x20}); }); },
       kBody, "unknown record type 32"},
      {"second header",
       [] { return Stream([](nrbf::Writer& w) { w.Header(1); }); }, kBody,
       "a second SerializationHeaderRecord"},
      {"remoting",
       [] { return Stream([](nrbf::Writer& w) { w.Raw(std::vector<std::uint8_t>{21}); }); },
       kBody, "remoting messages are not supported"},
      {"value record at top level",
       [] { return Stream([](nrbf::Writer& w) { w.ObjectNull(); }); }, kBody,
       "ObjectNull record where an object record was expected"},
      {"no MessageEnd",
       [] { return Stream([](nrbf::Writer& w) { w.ObjectString(1, "x"); }, false); }, kBody + 7,
       "ends before its MessageEnd"},
      {"bytes after MessageEnd",
       [] {
         // The string record takes 7 bytes (type, 4-byte id, length, "x") and MessageEnd one, so
         // the surplus starts at kBody + 8.
         Bytes b = Stream([](nrbf::Writer& w) { w.ObjectString(1, "x"); });
         Append(b, {0, 0});
         return b;
       },
       kBody + 8, "2 bytes after the MessageEnd record"},
      {"root missing", [] { return Stream([](nrbf::Writer& w) { w.ObjectString(5, "x"); }); }, 1,
       "root object 1"},
      {"string longer than the input",
       [] {
         return Stream([](nrbf::Writer& w) {
           // The five prefix bytes carry 7 bits each and decode to 2^31 - 1, the largest length
           // allowed. The one byte left is the MessageEnd that Stream appends.
           w.Raw(std::vector<std::uint8_t>{6, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         });
       },
       kBody + 5, "of 2147483647 bytes, 1 left"},
      {"length prefix beyond 31 bits",
       [] {
         return Stream([](nrbf::Writer& w) {
           // Differs from the case above only in the last prefix byte: 0x08 there sets bit 31, so
           // the length is refused as a number before it is compared with the remaining input.
           w.Raw(std::vector<std::uint8_t>{6, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x08});
         });
       },
       kBody + 5, "does not fit 31 bits"},
      {"string not UTF-8",
       [] { return Stream([](nrbf::Writer& w) { w.ObjectString(1, "\xC3("); }); }, kBody + 5,
       "not valid UTF-8"},
      {"huge member count",
       [] {
         Bytes b = Stream([](nrbf::Writer& w) {
           // The count is checked against the remaining input at one byte per member at least, so
           // it is refused before member names are read.
           w.Raw(std::vector<std::uint8_t>{5, 1, 0, 0, 0, 1, 'C', 0xFF, 0xFF, 0xFF, 0x7F});
         });
         return b;
       },
       kBody + 7, "member count of 2147483647 needs at least 2147483647 bytes"},
      {"negative member count",
       [] {
         return Stream([](nrbf::Writer& w) {
           w.Raw(std::vector<std::uint8_t>{5, 1, 0, 0, 0, 1, 'C', 0xFF, 0xFF, 0xFF, 0xFF});
         });
       },
       kBody + 7, "negative"},
      {"unknown binary type",
       [] { return Stream([](nrbf::Writer& w) { OneMemberClass(w, 1, {static_cast<nrbf::BinaryType>(9), {}, {}, 0}); }); },
       kBody + 13, "unknown binary type 9"},
      {"Null is no member type",
       [] {
         return Stream([](nrbf::Writer& w) { OneMemberClass(w, 1, nrbf::TypeInfo::Of(nrbf::PrimitiveType::Null)); });
       },
       kBody + 14, "invalid primitive type 17"},
      {"primitive type 4 is unused",
       [] {
         return Stream([&](nrbf::Writer& w) { OneMemberClass(w, 1, nrbf::TypeInfo::Of(static_cast<nrbf::PrimitiveType>(4))); });
       },
       kBody + 14, "invalid primitive type 4"},
      {"undefined library",
       [] {
         return Stream([](nrbf::Writer& w) {
           const std::string_view names[] = {"m"};
           const nrbf::TypeInfo types[] = {nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32)};
           // The library id follows the binary and primitive type bytes, hence kBody + 15, and 9
           // was not declared by Stream, which writes library 2.
           w.ClassWithMembersAndTypes(1, "C", names, types, 9);
           w.Int32(0);
         });
       },
       kBody + 15, "library id 9 has no BinaryLibrary record"},
      {"Boolean neither 0 nor 1",
       [] {
         return Stream([](nrbf::Writer& w) {
           OneMemberClass(w, 1, nrbf::TypeInfo::Of(nrbf::PrimitiveType::Boolean));
           w.Raw(std::vector<std::uint8_t>{2});
         });
       },
       kBody + 19, "neither 0 nor 1"},
      {"typed primitive in a String member",
       [] {
         return Stream([](nrbf::Writer& w) {
           OneMemberClass(w, 1, {nrbf::BinaryType::String, {}, {}, 0});
           w.PrimitiveTyped(nrbf::Primitive::Int32(1));
         });
       },
       kBody + 18, "MemberPrimitiveTyped for member \"m\" of class \"C\", declared String"},
      {"dangling reference",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           OneMemberClass(w, 1, object);
           // The reference record starts at kBody + 18; the error points one byte further, at the
           // id that matches no object.
           w.MemberReference(7);
         });
       },
       kBody + 19, "MemberReference to object 7"},
      {"object id used twice",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           OneMemberClass(w, 1, object);
           w.MemberReference(1);
           // The class takes 18 bytes and the reference 5, which puts this string record at kBody
           // + 23. The message also names the first user of the id, the class record at byte 26.
           w.ObjectString(1, "again");
         });
       },
       kBody + 23, "object id 1 is used twice (first by the record at byte 26)"},
      {"object id 0", [] { return Stream([](nrbf::Writer& w) { w.ObjectString(0, "x"); }); },
       kBody + 1, "object id is 0"},
      {"ClassWithId before any metadata",
       [] { return Stream([](nrbf::Writer& w) { w.ClassWithId(1, 4); }); }, kBody + 5,
       "metadata id 4, which no earlier class record defined"},
      {"primitive array longer than the input",
       [] {
         return Stream([](nrbf::Writer& w) {
           // The byte count must be worked out in 64 bits: 2147483647 elements of 8 bytes are
           // 17179869176 bytes. The data would start at kBody + 10, after type, id, length and
           // element type.
           w.ArraySinglePrimitive(1, 0x7FFFFFFF, nrbf::PrimitiveType::Int64);
         });
       },
       kBody + 10, "elements: 17179869176 bytes needed"},
      {"BinaryArray of 2^32 elements",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           // Each length is fine alone, but the product is 2^32, which would wrap to 0 in 32 bits.
           // The second length, at kBody + 14, is the one that takes the product over the limit.
           const std::int32_t lengths[] = {65536, 65536};
           w.BinaryArray(1, nrbf::ArrayShape::Rectangular, lengths, {}, int32);
         });
       },
       kBody + 14, "2^31 elements or more"},
      {"rank 33",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           std::vector<std::int32_t> lengths(33, 1);
           w.BinaryArray(1, nrbf::ArrayShape::Rectangular, lengths, {}, int32);
         });
       },
       kBody + 6, "rank 33 for a Rectangular array"},
      {"rank 2 for a single array",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           const std::int32_t lengths[] = {1, 1};
           w.BinaryArray(1, nrbf::ArrayShape::Single, lengths, {}, int32);
         });
       },
       kBody + 6, "rank 2 for a Single array"},
      {"huge rank",
       [] {
         return Stream([](nrbf::Writer& w) {
           w.Raw(std::vector<std::uint8_t>{7, 1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0x7F});
         });
       },
       kBody + 6, "rank 2147483647"},
      {"negative array length",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           // The lengths start at kBody + 10, so the first one passes and the error points at the
           // second, four bytes later.
           const std::int32_t lengths[] = {4, -4};
           w.BinaryArray(1, nrbf::ArrayShape::Rectangular, lengths, {}, int32);
         });
       },
       kBody + 14, "array length -4 is negative"},
      {"null run overruns the array",
       [] {
         return Stream([](nrbf::Writer& w) {
           w.ArraySingleObject(1, 3);
           // The run count follows the one-byte record type, so it stands at kBody + 10.
           w.ObjectNulls(4);
         });
       },
       kBody + 10, "a run of 4 nulls at array element 0 overruns the 3 values left"},
      {"many nulls in a few bytes",
       [] {
         return Stream([](nrbf::Writer& w) {
           w.ArraySingleObject(1, 0x7FFFFFFF);
           // The run fits the declared array exactly, so the overrun check passes. What stops it
           // is the cap on values, since this stream is only 41 bytes long but asks for 2^31 - 1
           // elements.
           w.ObjectNulls(0x7FFFFFFF);
         });
       },
       kBody + 9, "more than 2880 member values"},
      // Not too many for the reader, but far too many for a stream of a few dozen bytes.
      {"a long null run in a small stream",
       [] {
         return Stream([](nrbf::Writer& w) {
           w.ArraySingleObject(1, 100000);
           w.ObjectNulls(100000);
         });
       },
       kBody + 9, "member values and array elements"},
      {"deep nesting",
       [&] {
         return Stream([&](nrbf::Writer& w) {
           OneMemberClass(w, 1, object);
           // The first class takes 18 bytes and each ClassWithId 9. Objects 1 to 64 fill the 64
           // permitted levels, so the error points at the record of object 65, after 63 of the
           // 9-byte records.
           for (int i = 2; i <= 100; ++i) w.ClassWithId(i, 1);
           w.ObjectNull();
         });
       },
       kBody + 18 + 63 * 9, "nested deeper than 64"},
  };
  for (const BadStream& c : cases) {
    Bytes bytes = c.make();
    auto doc = nrbf::Read(bytes);
    // ASSERT ends the whole table at a stream that was wrongly accepted, because there would be no
    // error to inspect. The EXPECTs below let the remaining rows run.
    ASSERT_FALSE(doc) << c.name;
    EXPECT_EQ(doc.error().offset, c.offset) << c.name << ": " << nrbf::ErrorText(doc.error());
    EXPECT_NE(doc.error().message.find(c.message), std::string::npos)
        << c.name << ": " << nrbf::ErrorText(doc.error());
  }
}

TEST(NrbfReader, LimitsAreTheCallersToSet) {
  const nrbf::TypeInfo object{nrbf::BinaryType::Object, {}, {}, 0};
  Bytes deep = Stream([&](nrbf::Writer& w) {
    OneMemberClass(w, 1, object);
    for (int i = 2; i <= 100; ++i) w.ClassWithId(i, 1);
    w.ObjectNull();
  });
  nrbf::Limits roomy;
  // Exactly as many levels as the stream nests, so the limit is inclusive. The same shape of
  // stream fails under the default depth in the table above.
  roomy.maxDepth = 100;
  EXPECT_TRUE(nrbf::Read(deep, roomy));

  Bytes strings = Stream([](nrbf::Writer& w) {
    w.ArraySingleObject(1, 20);
    for (int i = 0; i < 20; ++i) w.ObjectString(i + 2, "s");
  });
  // Reading with the default limits first shows that the stream is valid, so the failure below can
  // only come from the record limit.
  ASSERT_TRUE(nrbf::Read(strings));
  nrbf::Limits few;
  few.maxRecords = 10;
  auto doc = nrbf::Read(strings, few);
  ASSERT_FALSE(doc);
  EXPECT_NE(doc.error().message.find("more than 10 records"), std::string::npos);
}

TEST(NrbfReader, EveryTruncationFailsInsideTheInput) {
  Bytes bag = Bag();
  // Stops one short of the full size, because the complete input is valid. An offset equal to n is
  // allowed: it means that the reader wanted a byte just past the cut.
  for (std::size_t n = 0; n < bag.size(); ++n) {
    auto doc = nrbf::Read(std::span(bag.data(), n));
    ASSERT_FALSE(doc) << "cut at " << n;
    EXPECT_LE(doc.error().offset, n) << nrbf::ErrorText(doc.error());
  }
}

// Random and mutated input: any verdict is fine, but no crash, no sanitizer
// report, an in-range error offset, and what is accepted writes back stably.
TEST(NrbfReader, SurvivesRandomAndMutatedInput) {
  // The fixed seed makes each run produce the same inputs, so a failing round can be repeated.
  std::mt19937 rng(20240611);
  Bytes bag = Bag();
  for (int round = 0; round < 4000; ++round) {
    Bytes b;
    if (round % 2 == 0) {
      b.resize(rng() % 300);
      for (auto& x : b) x = static_cast<std::uint8_t>(rng());
      // Half of the random inputs get the header's record type as their first byte. Left to
      // chance, about one in 256 would get past that first check. The length may be 0, hence the
      // guard.
      if (!b.empty() && round % 4 == 0) b[0] = 0;
    } else {
      b = bag;
      // Overwrites one to four bytes of the valid stream. The positions may coincide and the new
      // value may equal the old one, so a mutated stream can still be accepted.
      for (int k = 1 + rng() % 4; k > 0; --k) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
    }
    auto doc = nrbf::Read(b);
    if (!doc) {
      EXPECT_LE(doc.error().offset, b.size());
      continue;
    }
    Bytes once = nrbf::Write(*doc);
    auto again = nrbf::Read(once);
    ASSERT_TRUE(again) << nrbf::ErrorText(again.error());
    // The input itself is no yardstick here, since accepted bytes need not be laid out as the
    // writer would do it. From the first rewrite on, the output must repeat.
    EXPECT_EQ(nrbf::Write(*again), once);
  }
}

}  // namespace
