/*
 * Lookups over the parsed object model, and the insertion that keeps ids and positions in step. A
 * lookup that finds nothing returns nullptr or nullopt. Document::Add appends and indexes
 * together, and Find goes from id to position through that index, so reordering objects would
 * break it.
 */
#include "engine/nrbf/document.h"


namespace engine::nrbf {

std::optional<std::size_t> ClassMetadata::Find(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return i;
  }
  return std::nullopt;
}

const Value* ClassObject::Member(std::string_view name) const {
  if (!metadata) return nullptr;
  auto i = metadata->Find(name);
  if (!i || *i >= values.size()) return nullptr;
  return &values[*i];
}

std::size_t ArrayObject::ElementCount() const {
  std::size_t n = 1;
  // Lengths {2, 3} give 6; a zero or negative length gives 0, as does an array with no dimensions.
  for (std::int32_t len : lengths) n *= static_cast<std::size_t>(len < 0 ? 0 : len);
  return lengths.empty() ? 0 : n;
}

bool ArrayObject::HoldsRaw() const {
  return element.type == BinaryType::Primitive && FixedSize(element.primitive) > 0;
}

std::optional<std::int32_t> ArrayObject::Int32At(std::size_t i) const {
  if (element.type != BinaryType::Primitive || element.primitive != PrimitiveType::Int32) {
    return std::nullopt;
  }
  if (i >= raw.size() / 4) return std::nullopt;
  const std::uint8_t* p = raw.data() + i * 4;
  std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return static_cast<std::int32_t>(u);
}

const Object* Document::Find(std::int32_t id) const {
  auto it = index.find(id);
  return it == index.end() ? nullptr : &objects[it->second];
}

bool Document::Add(Object object) {
  if (index.count(object.id) != 0) return false;
  // The size before push_back is the new object's position, so indexing must come first.
  index.emplace(object.id, objects.size());
  objects.push_back(std::move(object));
  return true;
}

}  // namespace engine::nrbf
