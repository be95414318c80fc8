/*
 * Links a component to the world through its owner object: enabling is reported to the owner's
 * layout and to the world, and timed work goes to the engine's scheduler with this component as
 * its key. That key is what lets one call stop everything the component started. Without an owner
 * or a world, the timed calls do nothing and return an empty handle.
 */
#include "engine/scene/component.h"

#include <typeindex>

#include "engine/base/services.h"
#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World* Component::world() const { return owner_ ? owner_->world() : nullptr; }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (owner_) owner_->LayoutChanged();
  if (World* w = world()) w->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

std::string_view Component::TypeName() const {
  // typeid on the polymorphic object yields its most derived type; a type that was not registered
  // reads as "Component".
  const ComponentType* t = ComponentRegistry::Get().Find(std::type_index(typeid(*this)));
  return t ? std::string_view(t->name) : std::string_view("Component");
}

SequenceHandle Component::StartCoroutine(Sequence seq) {
  World* w = world();
  // The world is tested first because it is null when there is no owner, which keeps the owner_
  // access after it valid.
  if (!w || !owner_->activeInHierarchy()) {
    // As players' engines do: a sequence cannot start on an inactive object.
    LogWarning("Coroutine couldn't be started because the game object '" + (owner_ ? owner_->name() : std::string("?")) +
               "' is inactive!");
    return {};
  }
  return w->services()->scheduler().Start(this, std::move(seq));
}

void Component::StopCoroutine(SequenceHandle h) {
  if (World* w = world()) w->services()->scheduler().Stop(h);
}

void Component::StopAllCoroutines() {
  if (World* w = world()) w->services()->scheduler().StopAll(this);
}

SequenceHandle Component::Invoke(std::function<void()> fn, float delay) {
  World* w = world();
  if (!w) return {};
  return w->services()->scheduler().Repeat(this, std::move(fn), delay, 0);
}

SequenceHandle Component::InvokeRepeating(std::function<void()> fn, float first, float every) {
  World* w = world();
  if (!w) return {};
  // Invoke passes an interval of 0 for its call, so zero or less is raised to a tiny positive
  // interval here to stay distinct from it.
  return w->services()->scheduler().Repeat(this, std::move(fn), first, every <= 0 ? 1e-6f : every);
}

}  // namespace engine
