/*
 * Holds the states and switches between them. Registe hands each state a pointer back to the
 * machine, through which it reads the shared numbers and can request a change itself; ChangeState
 * swaps the current state and ExecuteState forwards the frame to it.
 */
#include "game/sniper/operation_fsm.h"

#include "engine/scene/camera.h"
#include "engine/root/engine.h"
#include "game/sniper/shooter.h"

namespace game {

engine::Transform* BaseStatement::MainCamera() {
  if (engine::Camera* cam = engine::Camera::main()) return &cam->transform();
  // A camera rig without its Camera component (as some tests build it) still counts.
  engine::Engine* eng = engine::Engine::Current();
  engine::Object* o = eng ? eng->world().FindWithTag("MainCamera") : nullptr;
  return o ? &o->transform() : nullptr;
}

OperationFSM::OperationFSM() {
  if (Shooter* s = Shooter::OfMainCamera()) gunsigntObj = s->gunSight;
}

OperationFSM::OperationFSM(const engine::Vec3& camoripos, float hlimit, float vlimittop, float vlimitbottom,
                           float sightScaleFract, float moveSpeed)
    : OperationFSM() {
  Init(camoripos, hlimit, vlimittop, vlimitbottom, sightScaleFract, moveSpeed);
}

void OperationFSM::Init(const engine::Vec3& camoripos, float hlimit, float vlimittop, float vlimitbottom,
                        float sightScaleFract, float moveSpeed) {
  CameraOriPos = camoripos;
  HorLimit = hlimit;
  VerLimitTop = vlimittop;
  VerLimitBottom = vlimitbottom;
  SightScaleFract = sightScaleFract;
  MoveSpeed = moveSpeed;
}

void OperationFSM::Registe(OPERATESTATE name, std::unique_ptr<BaseStatement> state) {
  if (!state || stateDic.contains(name)) return;
  // The state keeps this raw pointer, so the machine must stay at one address; copying is deleted.
  state->OperateFSM = this;
  stateDic.emplace(name, std::move(state));
}

void OperationFSM::ChangeState(OPERATESTATE name) {
  auto it = stateDic.find(name);
  // Rejected before Exit runs, so a refused change leaves the current state undisturbed.
  if (it == stateDic.end() || name == curname) return;
  if (curState) curState->Exit();
  // Exit still sees the old name and Enter already sees the new one. The old state stays in the
  // table, so a state may call this from its own Execute.
  curname = name;
  curState = it->second.get();
  curState->Enter();
}

void OperationFSM::ExecuteState() {
  if (curState) curState->Execute();
}

BaseStatement* OperationFSM::StateOf(OPERATESTATE name) const {
  auto it = stateDic.find(name);
  return it == stateDic.end() ? nullptr : it->second.get();
}

}  // namespace game
