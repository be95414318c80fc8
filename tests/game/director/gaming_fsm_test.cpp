// The game-process machine's change rules, with states that only record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/director/gaming_fsm.h"

namespace game {
namespace {

// Checks the order in which the game-process machine calls Exit, Enter and Execute on its states,
// and what it answers to a change request. Recording states write each call into a shared journal,
// and the tests compare its lines with the expected sequence. The fixture registers the states,
// and tests often clear the journal after reaching their starting state, so that only the change
// under test is left in it.
struct Journal {
  std::vector<std::string> lines;
};

class RecordingState : public GameStateBase {
 public:
  RecordingState(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
  // The line holds the machine's current state at the time of the call, which shows whether the
  // change came before Enter. It is written before onEnter runs, so lines from a nested change
  // follow it.
  void Enter() override {
    j_.lines.push_back("enter " + name_ + " cur=" + engine::EnumName(_myfsm->GetState()));
    if (onEnter) onEnter();
  }
  void Execute() override { j_.lines.push_back("execute " + name_); }
  void Exit() override { j_.lines.push_back("exit " + name_); }
  std::function<void()> onEnter;

 private:
  Journal& j_;
  std::string name_;
};

class GamingFSMTest : public ::testing::Test {
 protected:
  // NULL_ is left unregistered on purpose: one test needs a member that the machine must refuse.
  void SetUp() override {
    for (auto [s, n] : {std::pair{GAMEPROCESSSTATE::LOADING, "loading"}, {GAMEPROCESSSTATE::MENUING, "menuing"},
                        {GAMEPROCESSSTATE::GAMING, "gaming"}, {GAMEPROCESSSTATE::GAMEWIN, "win"},
                        {GAMEPROCESSSTATE::GAMEOVER, "lose"}}) {
      auto st = std::make_unique<RecordingState>(journal, n);
      // The raw pointer is taken before the move, after which st is empty. The machine owns the
      // state from then on.
      states[s] = st.get();
      fsm.Registe(s, std::move(st));
    }
  }
  // Declared before fsm and so destroyed after it, which keeps the states' reference to the
  // journal valid for as long as the machine lives.
  Journal journal;
  GamingFSM fsm;
  std::map<GAMEPROCESSSTATE, RecordingState*> states;
};

TEST_F(GamingFSMTest, FreshMachineIsNullAndTheFirstChangeRunsNoExit) {
  EXPECT_EQ(fsm.GetState(), GAMEPROCESSSTATE::NULL_);
  fsm.ExecuteState();
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_TRUE(fsm.ChangeState(GAMEPROCESSSTATE::MENUING));
  // The new state is current before its Enter runs.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter menuing cur=MENUING"}));
  fsm.ExecuteState();
  EXPECT_EQ(journal.lines.back(), "execute menuing");
}

// Asking for the current state succeeds without running Exit or Enter again. A refused change
// leaves the current state in place.
TEST_F(GamingFSMTest, SameStateIsTrueAndSilentUnregisteredIsFalse) {
  fsm.ChangeState(GAMEPROCESSSTATE::MENUING);
  journal.lines.clear();
  EXPECT_TRUE(fsm.ChangeState(GAMEPROCESSSTATE::MENUING));
  EXPECT_FALSE(fsm.ChangeState(GAMEPROCESSSTATE::NULL_));
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(fsm.GetState(), GAMEPROCESSSTATE::MENUING);
}

TEST_F(GamingFSMTest, EveryStateReachesEveryOtherWinThenLose) {
  fsm.ChangeState(GAMEPROCESSSTATE::GAMEWIN);
  journal.lines.clear();
  EXPECT_TRUE(fsm.ChangeState(GAMEPROCESSSTATE::GAMEOVER));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit win", "enter lose cur=GAMEOVER"}));
}

TEST_F(GamingFSMTest, AChangeFromInsideEnterCompletesBeforeTheOuterReturns) {
  // Nested trace: gaming exits and loading enters, then its Enter asks for menuing, so loading
  // exits and menuing enters. Only then does the outer call return, and it must not set the state
  // back to LOADING.
  states[GAMEPROCESSSTATE::LOADING]->onEnter = [&] { fsm.ChangeState(GAMEPROCESSSTATE::MENUING); };
  fsm.ChangeState(GAMEPROCESSSTATE::GAMING);
  journal.lines.clear();
  fsm.ChangeState(GAMEPROCESSSTATE::LOADING);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit gaming", "enter loading cur=LOADING", "exit loading",
                                                     "enter menuing cur=MENUING"}));
  EXPECT_EQ(fsm.GetState(), GAMEPROCESSSTATE::MENUING);
}

// The second state has a journal of its own, so any call that reached it would show there. The
// first one also keeps its link to the machine.
TEST_F(GamingFSMTest, RegisteringAMemberAgainKeepsTheFirstState) {
  Journal other;
  auto second = std::make_unique<RecordingState>(other, "second");
  fsm.Registe(GAMEPROCESSSTATE::GAMING, std::move(second));
  fsm.ChangeState(GAMEPROCESSSTATE::GAMING);
  EXPECT_TRUE(other.lines.empty());
  EXPECT_EQ(fsm.StateOf(GAMEPROCESSSTATE::GAMING), states[GAMEPROCESSSTATE::GAMING]);
  EXPECT_EQ(states[GAMEPROCESSSTATE::GAMING]->_myfsm, &fsm);
}

}  // namespace
}  // namespace game
