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
// - Failure is a value: Error says what was wrong and at which byte.
// Remoting messages (MethodCall, MethodReturn) are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

struct Error {
  std::size_t offset = 0;
  std::string message;

  // "byte 17: <message>"
  std::string ToString() const;
};

struct Limits {
  std::size_t maxDepth = 64;          // records nested inside member values
  std::size_t maxRecords = 1u << 20;  // records of any kind, header included
  std::size_t maxValues = 1u << 20;   // class member values and non-raw array elements
  // ...and at most 256 + this many per byte of input, whichever is less.
  std::size_t valuesPerByte = 64;
};

template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(v_); }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<T>(v_); }
  const T& value() const { return std::get<T>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<Error>(v_); }

 private:
  std::variant<T, Error> v_;
};

Result<Document> Read(std::span<const std::uint8_t> bytes, const Limits& limits = {});

}  // namespace engine::nrbf
