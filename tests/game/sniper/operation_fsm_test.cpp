// The operation machine on its own: the table, changes, defaults.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sniper/operation_fsm.h"

namespace game {
namespace {

// Tests OperationFSM without an engine or scene by registering states that write their calls into
// a journal. Registe takes ownership of a state and sets its OperateFSM pointer, through which a
// state can ask for the next change. ChangeState then runs the old state's Exit and the new one's
// Enter, and ExecuteState runs the current one. The journal is held by reference, so each test
// declares it before the machine that owns the recorders.
struct Recorder : BaseStatement {
  Recorder(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
  void Enter() override { journal.push_back(name + ".Enter"); }
  void Execute() override { journal.push_back(name + ".Execute"); }
  void Exit() override { journal.push_back(name + ".Exit"); }
  std::string name;
  std::vector<std::string>& journal;
};

TEST(OperationFSM, DefaultsAndConstructorValues) {
  OperationFSM plain;
  EXPECT_EQ(plain.HorLimit, 10);
  EXPECT_EQ(plain.VerLimitTop, 10);
  EXPECT_EQ(plain.VerLimitBottom, 2);
  EXPECT_EQ(plain.SightScaleFract, 10);
  EXPECT_EQ(plain.MoveSpeed, 10);
  // The name starts at AMING although no state is current, while GetState reports IDLE until there
  // is one. The next test depends on this: a first change to AMING counts as a change to the
  // current name.
  EXPECT_EQ(plain.curname, OPERATESTATE::AMING);
  EXPECT_EQ(plain.GetState(), OPERATESTATE::IDLE) << "no current state yet";
  EXPECT_FALSE(plain.gunsigntObj) << "no main camera, no scope";

  // Order of the arguments: resting position, HorLimit, VerLimitTop, VerLimitBottom,
  // SightScaleFract, MoveSpeed.
  OperationFSM set({1, 2, 3}, 4, 5, 6, 7, 8);
  EXPECT_EQ(set.CameraOriPos, engine::Vec3(1, 2, 3));
  EXPECT_EQ(set.HorLimit, 4);
  EXPECT_EQ(set.VerLimitTop, 5);
  EXPECT_EQ(set.VerLimitBottom, 6);
  EXPECT_EQ(set.SightScaleFract, 7);
  EXPECT_EQ(set.MoveSpeed, 8);

  set.isScaleOver = true;
  set.TouchFromMiddleDelta = {0.5f, -0.5f};
  set.Init({9, 9, 9}, 1, 1, 1, 1, 1);
  EXPECT_EQ(set.CameraOriPos, engine::Vec3(9, 9, 9));
  EXPECT_TRUE(set.isScaleOver) << "Init touches only the six values";
  EXPECT_EQ(set.TouchFromMiddleDelta, engine::Vec2(0.5f, -0.5f));
}

TEST(OperationFSM, ChangesRunExitThenEnterAndIgnoreTheCurrentOrUnknownName) {
  std::vector<std::string> j;
  OperationFSM fsm;
  fsm.ExecuteState();  // nothing current: nothing runs
  fsm.Registe(OPERATESTATE::AMING, std::make_unique<Recorder>("aim", j));
  fsm.Registe(OPERATESTATE::IDLE, std::make_unique<Recorder>("idle", j));
  // The duplicate is dropped and the first stays, as the journal below shows "idle" and not
  // "second idle".
  fsm.Registe(OPERATESTATE::IDLE, std::make_unique<Recorder>("second idle", j));
  EXPECT_EQ(fsm.StateOf(OPERATESTATE::AMING)->OperateFSM, &fsm);

  fsm.ChangeState(OPERATESTATE::AMING);  // curname starts at AMING
  fsm.ChangeState(OPERATESTATE::SHOING);  // never registered
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(fsm.curState, nullptr);

  // Moves the name off AMING, so the later change to AMING is a real one. The repeated request for
  // IDLE adds nothing to the journal.
  fsm.ChangeState(OPERATESTATE::IDLE);
  fsm.ChangeState(OPERATESTATE::IDLE);
  fsm.ExecuteState();
  fsm.ChangeState(OPERATESTATE::AMING);
  EXPECT_EQ(j, (std::vector<std::string>{"idle.Enter", "idle.Execute", "idle.Exit", "aim.Enter"}))
      << "a name is registered once; the first change runs no exit";
  EXPECT_EQ(fsm.GetState(), OPERATESTATE::AMING);
}

// The inner change runs to its end before the outer Enter returns. The shot's Exit appears in the
// journal, so the machine must make a state current before calling its Enter, and the outer change
// must not write its own name afterwards, or the final state would read SHOING.
TEST(OperationFSM, AChangeAskedForFromAnEntryCompletesInside) {
  std::vector<std::string> j;
  struct Bouncer : Recorder {
    using Recorder::Recorder;
    void Enter() override {
      Recorder::Enter();
      OperateFSM->ChangeState(OPERATESTATE::IDLE);
    }
  };
  OperationFSM fsm;
  fsm.Registe(OPERATESTATE::SHOING, std::make_unique<Bouncer>("shot", j));
  fsm.Registe(OPERATESTATE::IDLE, std::make_unique<Recorder>("idle", j));
  fsm.ChangeState(OPERATESTATE::SHOING);
  EXPECT_EQ(j, (std::vector<std::string>{"shot.Enter", "shot.Exit", "idle.Enter"}));
  EXPECT_EQ(fsm.GetState(), OPERATESTATE::IDLE);
}

}  // namespace
}  // namespace game
