#include "game/Gameplay/Feedback/Popup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/loop/Time.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/Gameplay/Feedback/DamagePopup.h"
#include "support/CoreFixture.h"
#include "support/TweenFixture.h"

namespace {

using coretest::near;
using engine::Color;
using engine::SceneObject;
using Gameplay::DamagePopup;
using Gameplay::Popup;

class PopupTest : public TweenTest {
protected:
    template <class P> P* popupAt(const glm::vec3& position) {
        SceneObject* o = rt.createObject("Popup");
        o->transform().setPosition(position);
        SceneObject* label = rt.createObject("Label");
        label->transform().setParent(&o->transform(), false);
        label->addComponent<engine::UiRect>();
        P* popup = o->addComponent<P>();
        popup->TextMesh = label->addComponent<engine::UiText>();
        return popup;
    }
    // Steps frames of 0.05 s until the popup's object is gone; the game time then.
    double stepUntilGone(const engine::Handle<SceneObject>& o) {
        for (int i = 0; i < 200 && o.get(); ++i) {
            steps(1, 0.05);
        }
        return rt.time().timeAsDouble();
    }
};

// The popup hops ExtraY up in one jump of JumpPower over Duration, stays there, and its object is gone
// once Duration + FloatDuration have passed (give or take the frame the jump starts in).
TEST_F(PopupTest, JumpsUpAndIsDestroyedAfterItsLifetime) {
    Popup* popup = popupAt<Popup>({1.0f, 2.0f, 3.0f});
    engine::Handle<SceneObject> o(&popup->sceneObject());
    steps(12, 0.05); // past the 0.5 s jump
    EXPECT_TRUE(near(o->transform().position(), {1.0f, 4.0f, 3.0f}));

    const double goneAt = stepUntilGone(o);
    EXPECT_FALSE(o.get());
    EXPECT_GE(goneAt, 2.5 - 1e-6);
    EXPECT_LE(goneAt, 2.5 + 0.1 + 1e-6);
}

// The damage popup lands within RandomPos of the plain target on each axis, after an arc above it.
TEST_F(PopupTest, DamagePopupLandsAtARandomOffset) {
    DamagePopup* popup = popupAt<DamagePopup>({0.0f, 1.0f, 0.0f});
    popup->RandomPos = 0.3f;
    engine::Handle<SceneObject> o(&popup->sceneObject());
    float highest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        steps(1, 0.05);
        highest = std::max(highest, o->transform().position().y);
    }
    const glm::vec3 offset = o->transform().position() - glm::vec3(0.0f, 3.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(std::abs(offset[axis]), 0.3f + 1e-5f) << "axis " << axis;
    }
    EXPECT_GT(std::abs(offset.x) + std::abs(offset.z), 0.0f);
    EXPECT_GT(highest, o->transform().position().y + 1.0f) << "it jumps rather than slides";
}

// What a number shows and in which colour: positive "+n", negative and zero as the truncated number.
TEST_F(PopupTest, DamageTextsAndColours) {
    DamagePopup* popup = popupAt<DamagePopup>(glm::vec3(0.0f));
    popup->RegularColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    popup->PositiveColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    popup->NegativeColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    popup->CriticalColor = Color{1.0f, 1.0f, 0.0f, 1.0f};
    popup->StunColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    engine::UiText* label = popup->TextMesh.get();

    struct Case {
        float damage;
        const char* text;
        Color DamagePopup::*colour;
    };
    const Case cases[] = {
        {12.7f, "+12", &DamagePopup::PositiveColor},
        {-3.2f, "-3", &DamagePopup::NegativeColor},
        {0.0f, "0", &DamagePopup::RegularColor},
        {0.4f, "+0", &DamagePopup::PositiveColor},
        {-0.5f, "0", &DamagePopup::NegativeColor},
        // Beyond what an int holds, and not a number: no undefined cast.
        {3e9f, "+2147483647", &DamagePopup::PositiveColor},
        {std::numeric_limits<float>::quiet_NaN(), "0", &DamagePopup::RegularColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        popup->Show(c.damage, true, true);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->getColor(), popup->*c.colour);
    }

    popup->Show("Combo!");
    EXPECT_EQ(label->text(), "Combo!");
    EXPECT_EQ(label->getColor(), popup->PositiveColor);
}

} // namespace
