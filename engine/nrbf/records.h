#pragma once
// MS-NRBF (the .NET binary formatter's stream format): the enumerations of its
// record grammar and the sizes of its primitive values. Numbers are the ones on
// the wire; Name() gives the grammar's own spelling for messages.
#include <cstdint>

namespace engine::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// nullptr for a number the grammar does not define.
const char* Name(RecordType t);
const char* Name(BinaryType t);
const char* Name(PrimitiveType t);
const char* Name(ArrayShape s);

bool IsValid(RecordType t);
bool IsValid(BinaryType t);
bool IsValid(ArrayShape s);
// Valid as a value's type: every defined primitive except Null and String,
// which only name "no value" and "a string record" in method messages.
bool IsValueType(PrimitiveType t);

// Bytes of one value on the wire; 0 for the variable-length Char (UTF-8) and
// Decimal (a length-prefixed string), and for types that carry no value.
int FixedSize(PrimitiveType t);

bool HasLowerBounds(ArrayShape s);

}  // namespace engine::nrbf
