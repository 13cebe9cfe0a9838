/*
 * Checks that marks chained onto a type's description end up on the right member and can be found
 * again by their C++ type. The describe functions attach captions and limits to fields, a property
 * and an operation; the tests then read the finished tables through MarkedProbe, which also
 * exposes what its base declared. One test covers placement and order, the other the rules of
 * lookup.
 */
#include "engine/core/reflection/MemberAttribute.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/Reflection.h"

namespace {

// Two unrelated marks and one derived from the first, to see that lookup goes by type.
struct Caption : engine::MemberAttribute {
    explicit Caption(std::string caption) : text(std::move(caption)) {}
    std::string text;
};
struct Limits : engine::MemberAttribute {
    Limits(float from, float to) : low(from), high(to) {}
    float low;
    float high;
};
struct LoudCaption : Caption {
    using Caption::Caption;
};

class MarkedBase : public engine::Component {
    ENGINE_TYPE_INLINE(MarkedBase, engine::Component)

public:
    float speed = 0.0f;
    static void describe(engine::TypeBuilder<MarkedBase>& t) {
        // attach() returns the builder, so both marks land on speed, and their order here is the
        // order the test expects in the list.
        t.field("speed", &MarkedBase::speed).attach(Caption("Speed")).attach(Limits(0.0f, 10.0f));
    }
};

class MarkedProbe : public MarkedBase {
    ENGINE_TYPE_INLINE(MarkedProbe, MarkedBase)

public:
    int32_t plain = 0;
    int32_t stored = 0;
    int jumps = 0;
    int32_t level() const { return stored; }
    void setLevel(int32_t v) { stored = v; }
    void jump() { ++jumps; }
    void rest() {}

    static void describe(engine::TypeBuilder<MarkedProbe>& t) {
        // The position in the chain decides the owner: LoudCaption follows the property and
        // belongs to level, while plain and rest have no attach() after them and stay bare. The
        // mark for jump is passed as a ready shared pointer instead of an object.
        t.field("plain", &MarkedProbe::plain)
            .property("level", &MarkedProbe::level, &MarkedProbe::setLevel)
            .attach(LoudCaption("Level"))
            .operation("jump", &MarkedProbe::jump)
            .attach(std::make_shared<const Caption>("Jump"))
            .operation("rest", &MarkedProbe::rest);
    }
};

// Reduces a list to texts so that order and count can be compared at once. The cast accepts
// derived marks, so a LoudCaption yields its text, while a Limits yields "other".
std::vector<std::string> captions(const engine::MemberAttributes& list) {
    std::vector<std::string> out;
    for (const auto& a : list) {
        auto* c = dynamic_cast<const Caption*>(a.get());
        out.push_back(c ? c->text : "other");
    }
    return out;
}

TEST(MemberAttribute, AttachedToTheMemberDeclaredJustBeforeInOrder) {
    const engine::TypeInfo& type = MarkedProbe::staticType();
    // speed is declared by MarkedBase, so finding it here also shows that lookup on a derived type
    // reaches the base's members with their marks.
    const engine::FieldInfo* speed = type.findField("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(captions(speed->attributes), (std::vector<std::string>{"Speed", "other"}));
    ASSERT_NE(speed->attribute<Limits>(), nullptr);
    EXPECT_EQ(speed->attribute<Limits>()->high, 10.0f);

    EXPECT_TRUE(type.findField("plain")->attributes.empty());
    EXPECT_EQ(captions(type.findField("level")->attributes), (std::vector<std::string>{"Level"}));
    EXPECT_EQ(captions(type.findOperation("jump")->attributes), (std::vector<std::string>{"Jump"}));
    EXPECT_TRUE(type.findOperation("rest")->attributes.empty()) << "a mark belongs to one member only";
}

TEST(MemberAttribute, LookupGoesByTypeAndAcceptsDerivedMarks) {
    const engine::TypeInfo& type = MarkedProbe::staticType();
    const engine::FieldInfo* level = type.findField("level");
    ASSERT_NE(level->attribute<Caption>(), nullptr) << "a LoudCaption is a Caption";
    EXPECT_EQ(level->attribute<Caption>()->text, "Level");
    EXPECT_NE(level->attribute<LoudCaption>(), nullptr);
    EXPECT_EQ(level->attribute<Limits>(), nullptr);
    // The match works in one direction only: jump holds a plain Caption, which does not answer a
    // request for the derived LoudCaption.
    EXPECT_EQ(type.findOperation("jump")->attribute<LoudCaption>(), nullptr);
    EXPECT_EQ(type.findField("plain")->attribute<Caption>(), nullptr);
}

} // namespace
