/*
 * Checks that the rename tool numbers objects by their place in its list, counting from one, and
 * passes over entries whose object was destroyed.
 */
#include "core/utilities/UtilityRename.h"

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class UtilityRenameTest : public test::EngineFixture {};

TEST_F(UtilityRenameTest, NamesTheObjectsInOrderFromOneAndSkipsGoneOnes) {
    auto* tool = engine::GameObject::create("Renamer")->add_component<Utilities::UtilityRename>();
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(engine::GameObject::create("x"));
        tool->_objectsRename.emplace_back(objects.back());
    }
    // The middle entry dies and a frame passes before Rename runs.
    engine::destroy(objects[1]);
    step();
    tool->_keyName = "Stage_{0}";
    tool->Rename();
    EXPECT_EQ(objects[0]->name(), "Stage_1");
    EXPECT_EQ(objects[2]->name(), "Stage_3") << "a gone object keeps its number";
}

} // namespace
