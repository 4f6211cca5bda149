/*
 * Checks in which order a scene manager calls its scenes' handlers, and which views and scene
 * objects are left, as screens change, overlays slide and everything is taken down. Recording
 * scenes write lines such as "A:show:will" to one shared journal, and take() empties it, so each
 * expectation covers what happened since the last take(). The journal's hook runs inside a
 * handler, which lets a test ask for a change in the middle of another. Time is virtual: slides
 * move when advance() is called, and a change without an effect finishes before the call that
 * asked for it returns.
 */
#include "platform/engine/scene_manager.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/shapes.hpp"
#include "platform/engine/stage.hpp"
#include "platform/sim/sim_loop.hpp"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Overlays that slide from the bottom start at y = 480, this height, and rest at 0.
constexpr port::Size kContent{320, 480};

class RecordingScene;

// What every recording scene writes to, and a hook that lets a test act
// inside a handler ("B:show:will").
struct Journal {
  Lines lines;
  // Counts scene objects, not views: rebuilding a discarded view leaves it as it is.
  int constructed = 0;
  // Stays set until the test clears it, so it also runs when the fixture destroys the manager,
  // after the test function has returned. A hook must then not touch that function's locals.
  std::function<void(RecordingScene&, const std::string& line, const SceneEvent&)> hook;
};

// Sends each handler through record(), so one place writes the line, keeps the event's data and
// calls the hook. The journal is held by reference and must outlive the scene.
class RecordingScene : public Scene {
 public:
  RecordingScene(std::string label, Journal& journal) : label_(std::move(label)), journal_(journal) {
    ++journal_.constructed;
  }

  void create(const SceneEvent& e) override { record("create", e); }
  void show(const SceneEvent& e) override {
    // Counted on the second phase alone, so one entry counts once, and before record(), so a hook
    // sees the new number.
    if (e.phase == Phase::Did) ++visits;
    record(e.phase == Phase::Will ? "show:will" : "show:did", e);
  }
  void hide(const SceneEvent& e) override {
    record(e.phase == Phase::Will ? "hide:will" : "hide:did", e);
  }
  void destroy(const SceneEvent& e) override { record("destroy", e); }

  int visits = 0;  // member state that must outlive discarded views
  // This and params are overwritten by each event and show what the latest handler was given.
  Scene* parent = nullptr;
  nlohmann::json params;

 private:
  void record(const std::string& what, const SceneEvent& e) {
    // On failure ASSERT returns from record(), so a null pointer is not followed and the line is
    // missing from the journal.
    ASSERT_NE(e.params, nullptr);
    params = *e.params;
    parent = e.parent;
    const std::string line = label_ + ":" + what;
    // Written before the hook runs, so lines that the hook causes come after the one that set it
    // off.
    journal_.lines.push_back(line);
    if (journal_.hook) journal_.hook(*this, line, e);
  }

  std::string label_;
  Journal& journal_;
};

// A role that knows nothing of scenes. An overlay reaches it by casting its parent, which works
// because both bases have virtual functions.
struct DateReceiver {
  virtual ~DateReceiver() = default;
  virtual void showdate(const std::string& date) = 0;
};

class FormScene : public RecordingScene, public DateReceiver {
 public:
  using RecordingScene::RecordingScene;
  void showdate(const std::string& date) override { shown = date; }
  std::string shown;
};

// Members are destroyed from last to first. The manager's destructor still uses the layer and the
// transitions and runs handlers that write to the journal, so all of these are declared before it.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    stage->insert(layer);
    transitions.setClock(&loop);
    makeManager();
  }

  void makeManager() {
    scenes.emplace(*layer, transitions, kContent);
    for (const char* name : {"A", "B", "C", "O", "P"}) {
      // Registers a factory and builds nothing yet. `name` points at a string literal, so the
      // copied pointer stays good after the loop.
      scenes->add(name, [this, name] { return std::make_unique<RecordingScene>(name, journal); });
    }
    scenes->add("Form", [this] { return std::make_unique<FormScene>("Form", journal); });
  }

  // The loop moves first, then the transitions jump to its new time in a single step. A slide is
  // thus seen where each call ends, not at points in between.
  void advance(port::Millis ms) {
    loop.advance(ms);
    transitions.advanceTo(loop.uptimeMs());
  }

  // The lines written since the last call.
  Lines take() { return std::exchange(journal.lines, {}); }

  // Null both for a name nobody registered and for a scene not built so far.
  RecordingScene* scene(const std::string& name) {
    return dynamic_cast<RecordingScene*>(scenes->find(name));
  }

  static SceneOptions slideUp(port::Millis time = 500, bool modal = false) {
    SceneOptions options;
    options.effect = SceneEffect::FromBottom;
    options.time = time;
    options.isModal = modal;
    return options;
  }

  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  StagePtr stage = Stage::create(ContentMapping{kContent, {}});
  GroupPtr layer = Group::create();
  Transitions transitions;
  Journal journal;
  std::optional<SceneManager> scenes;  // last: goes before the layer
};

TEST_F(SceneManagerTest, FirstEntryCreatesOnlyTheScreenEntered) {
  SceneOptions options;
  options.params = {{"id", 7}};
  scenes->gotoScene("A", options);

  // Without an effect both show phases run inside gotoScene(). There was no screen to leave, so no
  // hide line appears.
  EXPECT_EQ(take(), (Lines{"A:create", "A:show:will", "A:show:did"}));
  EXPECT_EQ(scenes->currentName(), "A");
  ASSERT_NE(scene("A"), nullptr);
  EXPECT_EQ(scene("A")->params, options.params);
  EXPECT_EQ(scenes->find("B"), nullptr);
  EXPECT_EQ(journal.constructed, 1);

  const Group& view = scene("A")->view();
  EXPECT_EQ(view.parent(), layer.get());
  EXPECT_TRUE(view.isShown());
  EXPECT_EQ(view.x(), 0);
  EXPECT_EQ(view.y(), 0);
}

// One setting of discard-on-change, with the lines expected on the way to B and on the way back to
// A.
struct ChangeCase {
  bool discard;
  Lines aToB;
  Lines bToA;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << (c.discard ? "discarding" : "keeping"); }

class SceneChangeTest : public SceneManagerTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneChangeTest, RunsPhasesInOrderAndKeepsModuleState) {
  const ChangeCase& c = GetParam();
  scenes->setDiscardOnChange(c.discard);
  scenes->gotoScene("A");
  take();
  RecordingScene* a = scene("A");
  // Holds the group after the scene has let go of it, so that its parent can still be checked.
  const GroupPtr firstView = a->viewPtr();

  scenes->gotoScene("B");
  EXPECT_EQ(take(), c.aToB);
  EXPECT_EQ(scenes->currentName(), "B");
  EXPECT_TRUE(scene("B")->view().isShown());
  // Discarding takes the old view out of the layer; keeping leaves it there, hidden. The scene
  // object survives in both cases.
  if (c.discard) {
    EXPECT_FALSE(a->hasView());
    EXPECT_EQ(firstView->parent(), nullptr);
    EXPECT_EQ(layer->numChildren(), 1u);
  } else {
    EXPECT_EQ(a->viewPtr(), firstView);
    EXPECT_FALSE(firstView->isVisible());
    EXPECT_EQ(layer->numChildren(), 2u);
  }

  scenes->gotoScene("A");
  EXPECT_EQ(take(), c.bToA);
  EXPECT_EQ(scene("A"), a);  // the same module object
  EXPECT_EQ(a->visits, 2);
  // The test still holds the first view, so a rebuilt one cannot land at the same address and the
  // comparison is reliable.
  EXPECT_EQ(a->viewPtr() == firstView, !c.discard);
  EXPECT_TRUE(a->view().isShown());
  EXPECT_EQ(a->view().y(), 0);
  EXPECT_EQ(journal.constructed, 2);
}

// The new screen's show:will comes before the old one's hide:did, so the two overlap. Destroy
// follows the old screen's hide:did and precedes the new one's show:did. On the way back, create
// appears for A just when its view was discarded.
INSTANTIATE_TEST_SUITE_P(
    Discard, SceneChangeTest,
    ::testing::Values(
        ChangeCase{false,
                   {"A:hide:will", "B:create", "B:show:will", "A:hide:did", "B:show:did"},
                   {"B:hide:will", "A:show:will", "B:hide:did", "A:show:did"}},
        ChangeCase{true,
                   {"A:hide:will", "B:create", "B:show:will", "A:hide:did", "A:destroy",
                    "B:show:did"},
                   {"B:hide:will", "A:create", "A:show:will", "B:hide:did", "B:destroy",
                    "A:show:did"}}),
    [](const auto& test) { return test.param.discard ? "Discarding" : "Keeping"; });

// Here all hide phases come before the show phases, since one scene plays both parts. Create and
// destroy are left out even with discarding on, so the view stays the same while the new
// parameters still arrive.
TEST_F(SceneManagerTest, ReenteringTheCurrentScreenDoesNotRebuildIt) {
  scenes->setDiscardOnChange(true);
  scenes->gotoScene("A");
  const GroupPtr view = scene("A")->viewPtr();
  take();

  SceneOptions again;
  again.params = {{"page", 2}};
  scenes->gotoScene("A", again);

  EXPECT_EQ(take(), (Lines{"A:hide:will", "A:hide:did", "A:show:will", "A:show:did"}));
  EXPECT_EQ(scene("A")->viewPtr(), view);
  EXPECT_TRUE(view->isShown());
  EXPECT_EQ(scene("A")->params, again.params);
}

// The name is checked before anything is hidden, so A does not even get a hide:will.
TEST_F(SceneManagerTest, UnknownNamesChangeNothing) {
  scenes->gotoScene("A");
  take();
  scenes->gotoScene("Nowhere");
  scenes->showOverlay("Nowhere");
  EXPECT_EQ(take(), Lines{});
  EXPECT_EQ(scenes->currentName(), "A");
  EXPECT_EQ(scenes->overlay(), nullptr);
}

TEST_F(SceneManagerTest, OverlaySlidesInAndOutAroundItsPhases) {
  scenes->gotoScene("A");
  take();
  SceneOptions options = slideUp();
  options.params = {{"from", "A"}};
  scenes->showOverlay("O", options);

  auto* o = dynamic_cast<RecordingScene*>(scenes->overlay());
  ASSERT_NE(o, nullptr);
  const GroupPtr view = o->viewPtr();
  EXPECT_EQ(scenes->overlayName(), "O");
  EXPECT_EQ(o->parent, scenes->find("A"));
  EXPECT_EQ(o->params, options.params);
  // Last among the layer's children, so the overlay lies above the screen.
  EXPECT_EQ(layer->children().back(), view);
  EXPECT_EQ(take(), (Lines{"O:create", "O:show:will"}));
  EXPECT_EQ(view->y(), 480);
  advance(250);
  EXPECT_DOUBLE_EQ(view->y(), 120);  // eased out: three quarters of the way
  EXPECT_EQ(take(), Lines{});
  advance(250);
  EXPECT_EQ(view->y(), 0);
  EXPECT_EQ(take(), Lines{"O:show:did"});

  scenes->hideOverlay();
  scenes->hideOverlay();  // already leaving
  // The second call finds the overlay already on its way out and repeats no phase.
  EXPECT_EQ(take(), Lines{"O:hide:will"});
  advance(250);
  // The way out is eased alike: half the time covers three quarters of 480, which is 360.
  EXPECT_DOUBLE_EQ(view->y(), 360);
  // An overlay counts as open until its slide out has ended.
  EXPECT_EQ(scenes->overlay(), o);
  advance(250);
  EXPECT_EQ(take(), (Lines{"O:hide:did", "O:destroy"}));
  EXPECT_EQ(scenes->overlay(), nullptr);
  EXPECT_EQ(scenes->overlayName(), "");
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_EQ(layer->numChildren(), 1u);

  scenes->hideOverlay();  // none open
  scenes->showOverlay("O");  // built anew
  EXPECT_EQ(take(), (Lines{"O:create", "O:show:will", "O:show:did"}));
  // One A and two Os: an overlay's scene object goes when it closes, whereas a screen's is kept.
  EXPECT_EQ(journal.constructed, 3);
  EXPECT_EQ(scenes->overlay()->view().y(), 0);
  scenes->hideOverlay(SceneEffect::None);
  EXPECT_EQ(take(), (Lines{"O:hide:will", "O:hide:did", "O:destroy"}));
  EXPECT_TRUE(scenes->find("A")->view().isShown());
}

TEST_F(SceneManagerTest, OverlayReachesItsParentThroughRoles) {
  scenes->gotoScene("Form");
  scenes->showOverlay("P");
  auto* picker = dynamic_cast<RecordingScene*>(scenes->overlay());
  ASSERT_NE(picker, nullptr);
  // `parent` is a Scene pointer, and the cast crosses from there to FormScene's other base.
  // currentAs() below gives the same pointer, and null once the current screen lacks the role.
  auto* receiver = dynamic_cast<DateReceiver*>(picker->parent);
  ASSERT_NE(receiver, nullptr);
  receiver->showdate("2024-05-01");
  EXPECT_EQ(dynamic_cast<FormScene*>(scenes->find("Form"))->shown, "2024-05-01");
  EXPECT_EQ(scenes->currentAs<DateReceiver>(), receiver);

  scenes->gotoScene("A");
  EXPECT_EQ(scenes->currentAs<DateReceiver>(), nullptr);
}

class ModalTest : public SceneManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModalTest, TouchesReachTheScreenBeneathOnlyWithoutABlocker) {
  const bool modal = GetParam();
  int screenTouches = 0;
  journal.hook = [&](RecordingScene& s, const std::string& line, const SceneEvent&) {
    // The hook runs again for later lines, among them those of the fixture's teardown when the
    // locals are gone, so it leaves before using them.
    if (line != "A:create") return;
    auto backdrop = s.view().insert(RectShape::create(kContent.width, kContent.height));
    // A shape's position is its centre, so this covers the whole content.
    backdrop->setPosition(kContent.width / 2, kContent.height / 2);
    backdrop->setTouchListener([&](const TouchEvent&) {
      ++screenTouches;
      return true;
    });
  };
  scenes->gotoScene("A");
  SceneOptions options;
  options.isModal = modal;
  scenes->showOverlay("O", options);

  // The overlay has nothing of its own under the touch.
  stage->dispatch(TouchEvent{TouchPhase::Began, 1, 100, 100, 100, 100, 0, nullptr});
  // The modal overlay's blocker keeps the touch from the backdrop; without it the touch falls
  // through.
  EXPECT_EQ(screenTouches, modal ? 0 : 1);

  scenes->hideOverlay(SceneEffect::None);
  // Just A's view is left. A blocker that stayed behind would count as a second child and swallow
  // the next touch.
  EXPECT_EQ(layer->numChildren(), 1u);
  const int before = screenTouches;
  stage->dispatch(TouchEvent{TouchPhase::Began, 2, 100, 100, 100, 100, 20, nullptr});
  EXPECT_EQ(screenTouches, before + 1);
}

INSTANTIATE_TEST_SUITE_P(Overlay, ModalTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Modal" : "Plain"; });

// A moment at which an open overlay is interrupted, what interrupts it, and the lines that must
// follow.
struct InterruptCase {
  const char* name;
  bool leaving;  // the overlay is sliding out when the change comes
  bool toOverlay;  // the change opens another overlay instead of a screen
  Lines expected;
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class InterruptTest : public SceneManagerTest,
                      public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, OpenOverlayClosesAtOnceFirst) {
  const InterruptCase& c = GetParam();
  scenes->gotoScene("A");
  // Modal, so that the blocker's removal is checked along with the view's.
  scenes->showOverlay("O", slideUp(500, true));
  // Lets the slide in finish and starts the slide out. The 250 ms after this then leave either
  // slide halfway through its 500.
  if (c.leaving) {
    advance(500);
    scenes->hideOverlay();
  }
  advance(250);
  // Keeps the view alive after its overlay is destroyed, to show that nothing moves it any more.
  const GroupPtr view = scenes->overlay()->viewPtr();
  take();

  if (c.toOverlay) {
    scenes->showOverlay("P");
  } else {
    scenes->gotoScene("B");
  }
  EXPECT_EQ(take(), c.expected);
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_EQ(scenes->overlayName(), c.toOverlay ? "P" : "");
  // The old slide is over.
  const double y = view->y();
  advance(1000);
  EXPECT_EQ(view->y(), y);
  EXPECT_EQ(take(), Lines{});
  // Either A and B or A and P.
  EXPECT_EQ(layer->numChildren(), 2u);  // the blocker went with its overlay
}

// An interrupted slide in still gets its show:did before hide:will, so a scene sees its phases in
// full; an interrupted slide out has had hide:will and goes on with hide:did. In each case the
// overlay is destroyed before the change that interrupted it writes its first line.
INSTANTIATE_TEST_SUITE_P(
    WhileOverlay, InterruptTest,
    ::testing::Values(
        InterruptCase{"SlidesInThenScreen", false, false,
                      {"O:show:did", "O:hide:will", "O:hide:did", "O:destroy", "A:hide:will",
                       "B:create", "B:show:will", "A:hide:did", "B:show:did"}},
        InterruptCase{"SlidesOutThenScreen", true, false,
                      {"O:hide:did", "O:destroy", "A:hide:will", "B:create", "B:show:will",
                       "A:hide:did", "B:show:did"}},
        InterruptCase{"SlidesInThenOverlay", false, true,
                      {"O:show:did", "O:hide:will", "O:hide:did", "O:destroy", "P:create",
                       "P:show:will", "P:show:did"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneManagerTest, ChangesAskedForInsideHandlersRunAfterTheChange) {
  journal.hook = [&](RecordingScene&, const std::string& line, const SceneEvent&) {
    // The request waits until the change to B is complete, so B gets its show:did before its own
    // hide:will. Run at once, it would start hiding B while A was still waiting for hide:did.
    if (line == "B:show:will") scenes->gotoScene("C");
  };
  scenes->gotoScene("A");
  take();
  scenes->gotoScene("B");

  EXPECT_EQ(take(), (Lines{"A:hide:will", "B:create", "B:show:will", "A:hide:did", "B:show:did",
                           "B:hide:will", "C:create", "C:show:will", "B:hide:did", "C:show:did"}));
  EXPECT_EQ(scenes->currentName(), "C");
  EXPECT_FALSE(scene("B")->view().isVisible());
  EXPECT_TRUE(scene("C")->view().isShown());
}

TEST_F(SceneManagerTest, OverlayCanCloseItselfWhenItsSlideEnds) {
  journal.hook = [&](RecordingScene&, const std::string& line, const SceneEvent&) {
    // Called as the slide's end is being reported, so the overlay is torn down from within that
    // report. No second slide is wanted, hence None.
    if (line == "O:show:did") scenes->hideOverlay(SceneEffect::None);
  };
  scenes->gotoScene("A");
  scenes->showOverlay("O", slideUp());
  take();
  advance(500);
  EXPECT_EQ(take(), (Lines{"O:show:did", "O:hide:will", "O:hide:did", "O:destroy"}));
  EXPECT_EQ(scenes->overlay(), nullptr);
}

TEST_F(SceneManagerTest, LateCallbacksOfADiscardedViewDoNothing) {
  scenes->setDiscardOnChange(true);
  int ran = 0;
  bool tweenDone = false;
  std::function<void()> late;
  RectPtr box;
  journal.hook = [&](RecordingScene& s, const std::string& line, const SceneEvent&) {
    if (line != "A:create") return;
    box = s.view().insert(RectShape::create(10, 10));
    // The box is captured by value and would outlive its view, so the callback could still move
    // it. guard() ties the call to the view's lifetime and turns it into nothing once the view is
    // discarded.
    late = s.viewLifetime().guard([&, target = box] {
      ++ran;
      target->setX(99);
    });
    TransitionOptions move;
    move.time = 1000;
    move.onComplete = [&] { tweenDone = true; };
    // A transition on something inside the view has to stop when the view is discarded, without
    // calling onComplete.
    transitions.to(box, {{Prop::X, 200}}, move);
  };
  scenes->gotoScene("A");
  // The view is alive, so the call goes through and sets x to 99.
  late();
  EXPECT_EQ(ran, 1);

  scenes->gotoScene("B");
  late();
  advance(2000);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(tweenDone);
  // Still the value from the first call: neither the transition nor the second call moved the box.
  EXPECT_EQ(box->x(), 99);

  // Built again: the new view lives, what was guarded before stays dead.
  const std::function<void()> stale = late;
  // Creating A again runs the hook, which puts a newly guarded callback into `late`; `stale` keeps
  // the old one.
  scenes->gotoScene("A");
  stale();
  EXPECT_EQ(ran, 1);
  late();
  EXPECT_EQ(ran, 2);
}

TEST_F(SceneManagerTest, TapThatLeavesADiscardedScreenIsSafe) {
  scenes->setDiscardOnChange(true);
  journal.hook = [&](RecordingScene& s, const std::string& line, const SceneEvent&) {
    if (line != "A:create") return;
    // Only the view holds the button: leaving the screen releases it.
    auto next = s.view().insert(RectShape::create(100, 40));
    next->setPosition(160, 240);
    // Going to B discards the view, and with it the button that holds this listener, while the
    // listener is running. It reads its captured string afterwards, so dispatch has to keep the
    // listener alive until it returns.
    next->setTouchListener([this, label = std::string("next")](const TouchEvent&) {
      scenes->gotoScene("B");
      return !label.empty();
    });
  };
  scenes->gotoScene("A");
  stage->dispatch(TouchEvent{TouchPhase::Began, 1, 160, 240, 160, 240, 0, nullptr});
  // The touch ends after its target has gone, and this too must pass without trouble.
  stage->dispatch(TouchEvent{TouchPhase::Ended, 1, 160, 240, 160, 240, 50, nullptr});
  EXPECT_EQ(scenes->currentName(), "B");
  EXPECT_FALSE(scene("A")->hasView());
}

TEST_F(SceneManagerTest, RemoveHiddenUnloadsAllButTheCurrentScreen) {
  for (const char* name : {"A", "B", "C"}) scenes->gotoScene(name);
  take();

  scenes->removeScene("C");  // current: stays
  scenes->removeHidden();
  // One destroy for each of the two hidden screens. C gets no line, as removeScene() ignores the
  // current screen.
  EXPECT_EQ(take(), (Lines{"A:destroy", "B:destroy"}));
  EXPECT_EQ(scenes->find("A"), nullptr);
  EXPECT_EQ(scenes->find("B"), nullptr);
  EXPECT_NE(scenes->find("C"), nullptr);
  EXPECT_EQ(layer->numChildren(), 1u);

  scenes->gotoScene("A");  // a new module object
  EXPECT_EQ(take(), (Lines{"C:hide:will", "A:create", "A:show:will", "C:hide:did", "A:show:did"}));
  // The count starts again, because A's old object was thrown away along with its view. That makes
  // four objects: A, B, C and the second A.
  EXPECT_EQ(scene("A")->visits, 1);
  EXPECT_EQ(journal.constructed, 4);
}

TEST_F(SceneManagerTest, DestructorClosesTheOverlayAndDestroysEveryView) {
  scenes->gotoScene("A");
  scenes->gotoScene("B");
  scenes->showOverlay("O", slideUp());
  take();
  // The hook runs while the optional is being reset, when going through `scenes` cannot be relied
  // on, so the address is taken beforehand.
  SceneManager* going = &*scenes;
  journal.hook = [&](RecordingScene&, const std::string&, const SceneEvent&) {
    going->gotoScene("C");  // dropped: the manager is going
  };

  scenes.reset();
  // The overlay is closed through all its phases, starting with the show:did its slide still owed.
  // The screens get destroy without hide, even B, which was showing. No line of C appears, so the
  // requests made by the hook were dropped.
  EXPECT_EQ(take(), (Lines{"O:show:did", "O:hide:will", "O:hide:did", "O:destroy", "A:destroy",
                           "B:destroy"}));
  EXPECT_EQ(layer->numChildren(), 0u);
  // Moves time past the slide's end: a transition left behind would now call into a manager that
  // no longer exists.
  advance(1000);
}

// Unlike the destructor, closeAll() leaves the manager alive, so handlers may still reach it
// through `scenes`, and a second teardown must find nothing left.
TEST_F(SceneManagerTest, CloseAllTakesEverythingDownWhileTheOwnerIsStillThere) {
  scenes->gotoScene("A");
  scenes->showOverlay("O", slideUp());
  take();
  journal.hook = [&](RecordingScene&, const std::string&, const SceneEvent&) {
    scenes->gotoScene("B");  // dropped: everything is going
  };
  scenes->closeAll();
  EXPECT_EQ(take(), (Lines{"O:show:did", "O:hide:will", "O:hide:did", "O:destroy", "A:destroy"}));
  EXPECT_EQ(layer->numChildren(), 0u);
  journal.hook = nullptr;

  // The factories went too: nothing of the owner's is made again, and the
  // destructor later finds nothing to do.
  scenes->gotoScene("A");
  advance(1000);
  EXPECT_EQ(scenes->find("A"), nullptr);
  scenes.reset();
  EXPECT_EQ(take(), Lines{});
}

// Uses a manager and a layer of its own, so the layer can be destroyed first while the fixture's
// stay whole.
TEST_F(SceneManagerTest, DestructorLeavesAVanishedLayerAlone) {
  auto lonely = Group::create();
  {
    std::optional<SceneManager> own;
    own.emplace(*lonely, transitions, kContent);
    for (const char* name : {"A", "O"}) {
      own->add(name, [this, name] { return std::make_unique<RecordingScene>(name, journal); });
    }
    own->gotoScene("A");
    SceneOptions modal;
    modal.isModal = true;
    own->showOverlay("O", modal);
    take();
    // The manager was given a reference to this group, which is now gone. It must still run the
    // scenes' handlers, but not take views or the blocker out of the layer.
    lonely.reset();
    own.reset();
  }
  // No show:did here: the overlay had no slide, so it was fully shown before take().
  EXPECT_EQ(take(), (Lines{"O:hide:will", "O:hide:did", "O:destroy", "A:destroy"}));
}

}  // namespace
}  // namespace engine
