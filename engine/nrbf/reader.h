#pragma once
// A strict reader for MS-NRBF streams (what the .NET BinaryFormatter writes).
//
// Promises:
// - Reads the record grammar into a Document and nothing more: no type named by
//   the stream is looked up or created.
// - Every length, count and rank is checked against the bytes still unread before
//   anything is allocated for it, so memory stays proportional to the input
//   (within Limits::maxValues for the few records that can describe many nulls
//   in a few bytes).
// - Nesting depth and the number of records are bounded (Limits).
// - The stream must be exactly: header, records, MessageEnd, end of input; every
//   reference must name an object of the stream and the root must exist.
// - Failure is a value: the Error says what was wrong (Errc::Invalid) and at
//   which byte (offset).
// Remoting messages (MethodCall, MethodReturn) are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "engine/base/result.h"
#include "engine/nrbf/document.h"

namespace engine::nrbf {

struct Limits {
  std::size_t maxDepth = 64;          // records nested inside member values
  std::size_t maxRecords = 1u << 20;  // records of any kind, header included
  std::size_t maxValues = 1u << 20;   // class member values and non-raw array elements
  // ...and at most 256 + this many per byte of input, whichever is less.
  std::size_t valuesPerByte = 64;
};

Result<Document> Read(std::span<const std::uint8_t> bytes, const Limits& limits = {});
// "byte 17: <message>"
std::string ErrorText(const Error& error);

}  // namespace engine::nrbf
