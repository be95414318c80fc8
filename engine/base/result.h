#pragma once
// Result<T>: the one shape of a call that can fail. Either a value or an Error
// (a kind the caller can act on, and a message that names the thing and says
// what went wrong, ready for the log).
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "engine/base/assert.h"

namespace engine {

enum class Errc {
  Failed,      // anything without a kind of its own
  NotFound,    // the file or folder does not exist
  CannotOpen,  // it exists but cannot be opened (permission, I/O, descriptor limits)
  CannotRead,  // opened, then a read failed
  NotRegular,  // a folder, a pipe, a device where a file was expected
  TooLarge,    // over the size limit given
  Busy,        // held by another process
  Invalid,     // the content is not what it should be
};

struct Error {
  Errc code = Errc::Failed;
  std::string message;
  // Parsers of bytes: where in the input it went wrong (0 when it does not apply).
  std::size_t offset = 0;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    SF_ASSERT(ok(), "value() of a failed Result: check ok() first");
    return std::get<0>(v_);
  }
  const T& value() const& {
    SF_ASSERT(ok(), "value() of a failed Result: check ok() first");
    return std::get<0>(v_);
  }
  T&& value() && {
    SF_ASSERT(ok(), "value() of a failed Result: check ok() first");
    return std::get<0>(std::move(v_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const {
    SF_ASSERT(!ok(), "error() of a Result that holds a value");
    return std::get<1>(v_);
  }
  Errc code() const { return ok() ? Errc::Failed : error().code; }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const {
    SF_ASSERT(failed_, "error() of a Result that succeeded");
    return error_;
  }
  Errc code() const { return failed_ ? error_.code : Errc::Failed; }

 private:
  Error error_;
  bool failed_ = false;
};

inline Error MakeError(Errc code, std::string message) { return Error{code, std::move(message)}; }

}  // namespace engine
