// libFuzzer target: the save reader on arbitrary bytes. Besides not crashing, a
// record it accepts must encode and decode back to itself, and the generic
// document must write back to a stream that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/workshop/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  auto record = game::DecodeGameData(bytes);
  if (record) {
    auto again = game::DecodeGameData(game::EncodeGameData(*record));
    if (!again || !(*again == *record)) std::abort();
  } else if (record.error().message.rfind("byte ", 0) != 0) {
    std::abort();  // every failure says where
  }
  auto doc = engine::nrbf::Read(bytes);
  if (doc) {
    auto once = engine::nrbf::Write(*doc);
    auto reread = engine::nrbf::Read(once);
    if (!reread || engine::nrbf::Write(*reread) != once) std::abort();
  } else if (doc.error().offset > size) {
    std::abort();
  }
  return 0;
}
