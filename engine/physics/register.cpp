/*
 * Ties a text name for each physics component to a callback that lists its fields, each as a text
 * key and a member pointer. The three colliders list their own dimensions first, then share one
 * helper for the fields they inherit from Collider.
 */
#include "engine/physics/register.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/registry.h"

namespace engine {

namespace {
template <class T>
void CommonColliderFields(TypeBuilder<T>& t) {
  // The type of &Collider::center is Vec3 Collider::*, even when reached through a derived class,
  // so each pointer is cast to a member of T to match the builder.
  t.Field("center", static_cast<Vec3 T::*>(&Collider::center))
      .Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
}
}  // namespace

void RegisterPhysicsComponents() {
  RegisterComponent<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    t.Field("size", &BoxCollider::size);
    CommonColliderFields(t);
  });
  RegisterComponent<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
    t.Field("radius", &SphereCollider::radius);
    CommonColliderFields(t);
  });
  RegisterComponent<CapsuleCollider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
    CommonColliderFields(t);
  });
  RegisterComponent<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
  });
}

}  // namespace engine
