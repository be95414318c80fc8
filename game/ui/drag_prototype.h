#pragma once
// An early, stand-alone drag-and-drop of weapon tiles (the workshop does not use
// it); the DragPrototype scene carries it.
//   WeaponDrager   follows the finger above everything (moved under "Canvas"),
//                  flies back to its seat in 0.5 s when dropped on nothing.
//   WeaponImage    a tile: on a tile of its type it merges (turns red, one type
//                  up, flies to that tile's seat, the other goes); on another type
//                  the two trade seats at once; on a "WeaponSeat" it flies there.
//   WeaponContainer  empty.
//   UIDragTest     a draggable test element that shows the pointer's world point.
// While dragged, an element's group stops taking hits, so the drop sees what lies
// under it.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace game {

enum class WeaponType : std::int32_t { LV1 = 0, LV2 = 1, LV3 = 2, LV4 = 3, LV5 = 4 };

class WeaponDrager : public engine::Component,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
 public:
  static constexpr float kBackSeconds = 0.5f;

  engine::Handle<engine::Object> myParent;
  engine::Handle<engine::Object> tempParent;
  engine::Handle<engine::ui::CanvasGroup> cg;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Handle<engine::ui::RectTransform> m_rt;
  engine::Vec3 globalMousePos{0, 0, 0};

  void Start() override;
  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  void SetDraggedPosition(engine::ui::PointerEventData& e);
  virtual void Detected(engine::Object* target);
  void BackTo(engine::Object* parent);
  void SwapTo(engine::Object* tar);

 protected:
  engine::Vec3 PlanePoint(engine::Vec2 screen) const;
};

class WeaponImage : public WeaponDrager {
 public:
  WeaponType weapontype = WeaponType::LV1;
  void Detected(engine::Object* target) override;
};

class WeaponContainer : public engine::Component {};

class UIDragTest : public WeaponDrager {
 public:
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  void OnGUI() override;
  // "(x,y,z)" of globalMousePos in short decimal form.
  std::string Label() const;
};

}  // namespace game

SF_ENUM_NAMES(game::WeaponType, {game::WeaponType::LV1, "LV1"}, {game::WeaponType::LV2, "LV2"},
              {game::WeaponType::LV3, "LV3"}, {game::WeaponType::LV4, "LV4"}, {game::WeaponType::LV5, "LV5"});
