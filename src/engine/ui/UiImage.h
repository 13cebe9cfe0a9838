#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/reflection/EnumInfo.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Filled = 2 };
ENGINE_ENUM(ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})

enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial = 2 };
ENGINE_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2})

// A picture or a plain colour filling the element's rectangle. `sprite` names a picture under the
// textures folder ("UI/Button.png"); empty draws the colour alone. A picture that cannot be read is
// logged once, naming it, and drawn as a magenta-and-white checker so the fault shows.
//   Simple: the picture stretched over the rectangle (or fitted inside it with `preserveAspect`).
//   Sliced: nine-slice; `border` (left, bottom, right, top, in the picture's pixels) keeps the corners
//           unscaled and stretches the edges and the centre.
//   Filled: only a part, `fillAmount` 0..1 of it, is drawn: horizontally (origin 0 left, 1 right),
//           vertically (0 bottom, 1 top), or radially around the centre (origin 0 bottom, 1 right,
//           2 top, 3 left), clockwise or not.
class UiImage : public UiGraphic {
    ENGINE_TYPE(UiImage, UiGraphic)

public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    glm::vec4 border{0.0f};
    FillMethod fillMethod = FillMethod::Horizontal;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);
    void setSprite(const std::string& name) { sprite = name; }

private:
    static void describe(TypeBuilder<UiImage>& t);
    float fillAmount_ = 1.0f;
};

} // namespace engine
