/*
 * Checks the attribute that pairs an assertion condition with an optional value, first as a plain
 * value and then as reflection metadata. The first test pins the condition numbers at compile
 * time, and the second builds attributes and reads back type, value and equality. The last test
 * goes from a type's static description to a named field and its attached attribute, comparing it
 * with a freshly built one.
 */
#include "game/Utils/AssertAttribute.h"

#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Kernel/Analysis/Analytics.h"
#include "game/Kernel/HyperLoader.h"

namespace {

using Utils::AssertAttribute;
using Utils::AssertionConditionType;

TEST(UtilsAssertAttribute, ConditionNumbersAreFixed) {
    static_assert(std::is_same_v<std::underlying_type_t<AssertionConditionType>, int32_t>);
    static_assert(static_cast<int32_t>(AssertionConditionType::True) == 0);
    static_assert(static_cast<int32_t>(AssertionConditionType::False) == 1);
    static_assert(static_cast<int32_t>(AssertionConditionType::Null) == 2);
    static_assert(static_cast<int32_t>(AssertionConditionType::NonNull) == 3);
    static_assert(static_cast<int32_t>(AssertionConditionType::Equals) == 4);
}

TEST(UtilsAssertAttribute, KeepsTypeAndOptionalValue) {
    const AssertAttribute off(AssertionConditionType::False);
    EXPECT_EQ(off.Type(), AssertionConditionType::False);
    EXPECT_FALSE(off.HasValue());

    // Zero must count as a supplied value, so presence cannot be inferred from the value being
    // non-zero.
    const AssertAttribute zero(AssertionConditionType::Equals, 0);
    EXPECT_TRUE(zero.HasValue());
    // The alternative is asserted first because std::get throws when the variant holds another
    // type.
    ASSERT_TRUE(std::holds_alternative<int32_t>(zero.Value()));
    EXPECT_EQ(std::get<int32_t>(zero.Value()), 0);

    // A string literal has to end up as std::string; a pointer can also convert to bool, which
    // would lose the text.
    const AssertAttribute named(AssertionConditionType::Equals, "main");
    ASSERT_TRUE(std::holds_alternative<std::string>(named.Value()));
    EXPECT_EQ(std::get<std::string>(named.Value()), "main");

    EXPECT_EQ(zero, AssertAttribute(AssertionConditionType::Equals, 0));
    // The stored type takes part in equality: integer 0 and boolean false differ although they
    // convert to each other.
    EXPECT_NE(zero, AssertAttribute(AssertionConditionType::Equals, false));
}

} // namespace

TEST(UtilsAssertAttribute, DebugSwitchesDeclareInTheirTablesThatTheyStayOff) {
    struct Case {
        const engine::TypeInfo& type;
        const char* field;
    };
    const Case cases[] = {
        {Kernel::Advertising::Rewarded::staticType(), "Debug"},
        {Kernel::Analysis::Analytics::staticType(), "Debug"},
        {Kernel::HyperLoader::staticType(), "LoadDevLevel"},
    };
    // This reads only the declared mark, not the current value of the field. Both lookups return
    // pointers, so each is asserted non-null before it is dereferenced.
    for (const Case& c : cases) {
        const engine::FieldInfo* field = c.type.findField(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        const auto* mark = field->attribute<AssertAttribute>();
        ASSERT_NE(mark, nullptr) << c.type.name() << "." << c.field;
        EXPECT_EQ(*mark, AssertAttribute(AssertionConditionType::False)) << c.type.name() << "." << c.field;
    }
}
