/*
 * Checks the walk over a tree of display objects and the searches by condition. Parents come
 * before their children and children in the order they were inserted, which is also the drawing
 * order, so the front-most match is the last one visited. A hidden group takes its whole subtree
 * out of the walk unless hidden objects are asked for.
 */
#include "platform/engine/tree_search.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/stage.hpp"

namespace engine {
namespace {

// On a stage, root ( a, hidden ( b ), inner ( c, a ) ): two objects named
// "a", the later one in front.
struct Tree {
  StagePtr stage = Stage::create({});
  GroupPtr root = Group::create();
  GroupPtr hidden = Group::create();
  GroupPtr inner = Group::create();
  DisplayPtr back = RectShape::create(10, 10);
  DisplayPtr underHidden = RectShape::create(10, 10);
  DisplayPtr c = RectShape::create(10, 10);
  DisplayPtr front = RectShape::create(10, 10);

  Tree() {
    root->setId("root");
    back->setId("a");
    hidden->setId("hidden");
    underHidden->setId("b");
    inner->setId("inner");
    c->setId("c");
    front->setId("a");
    root->insert(back);
    // insert returns the object it was given, so the child goes into hidden and not into root.
    root->insert(hidden)->insert(underHidden);
    root->insert(inner);
    inner->insert(c);
    inner->insert(front);
    hidden->setVisible(false);
    stage->insert(root);
  }
};

std::vector<std::string> idsVisited(const DisplayPtr& root, bool includeHidden) {
  std::vector<std::string> ids;
  forEachInTree(root, [&](const DisplayPtr& o) { ids.push_back(o->id()); }, includeHidden);
  return ids;
}

TEST(TreeSearch, VisitsInDrawingOrderAndSkipsWhatIsNotShown) {
  const Tree t;
  EXPECT_EQ(idsVisited(t.root, false), (std::vector<std::string>{"root", "a", "inner", "c", "a"}));
  EXPECT_EQ(idsVisited(t.root, true), (std::vector<std::string>{"root", "a", "hidden", "b", "inner", "c", "a"}));
  EXPECT_TRUE(idsVisited(nullptr, true).empty());
  // Its own visibility was left alone; the missing stage is what empties the walk.
  const GroupPtr offStage = Group::create();
  EXPECT_TRUE(idsVisited(offStage, false).empty()) << "off the stage nothing is shown";
}

TEST(TreeSearch, FindsTheFrontMostShownMatch) {
  const Tree t;
  const auto named = [](const char* id) { return [id](const DisplayObject& o) { return o.id() == id; }; };
  EXPECT_EQ(findFrontMost(t.root, named("a")), t.front);
  EXPECT_EQ(findShown(t.root, named("a")), (std::vector<DisplayPtr>{t.back, t.front}));
  EXPECT_EQ(findFrontMost(t.root, named("b")), nullptr) << "under a hidden group";
  // The tree is const, but its pointers lead to objects that can change. With inner hidden, the
  // front "a" drops out and the back one is next.
  t.inner->setVisible(false);
  EXPECT_EQ(findFrontMost(t.root, named("a")), t.back);
}

}  // namespace
}  // namespace engine
