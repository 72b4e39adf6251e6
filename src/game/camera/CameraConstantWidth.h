#pragma once
// CameraConstantWidth: keeps the horizontal extent of the view the same on screens of any shape,
// measured against a portrait reference screen (720 x 1280 unless set). Put it on an object with
// a CameraView. With WidthOrHeight 0 the width seen at the reference shape is kept; with 1 the
// camera's own vertical angle (or orthographic size) as set in the scene is kept; values between
// blend the two.
//
// A perspective camera set to 60 degrees shows about 36.0 degrees across at 9 : 16; on a
// 9 : 19.5 phone the vertical angle opens to about 70.3 degrees so the vehicle keeps its width.
//
// The camera's settings are taken when the component starts; from then on it adjusts the camera
// every late update, for the screen size of the camera's last drawing (nothing before the first
// one; call Apply after a resize to adjust at once). Angles are in degrees.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SceneComponents.h"

#include <glm/vec2.hpp>

namespace Utilities {

class CameraConstantWidth : public engine::Component {
public:
    glm::vec2 DefaultResolution{720.0f, 1280.0f};
    float WidthOrHeight = 0.0f;
    float WidthOrHeightIOs = 1.0f; // for the phone builds of another platform; not read here

    // The vertical angle that shows the horizontal angle `horizontalDegrees` at width / height
    // `aspect`: 2 atan(tan(h / 2) / aspect).
    [[nodiscard]] static float VerticalFov(float horizontalDegrees, float aspect);

    // Adjusts the camera for a screen of the given size in pixels (ignored when either is 0).
    void Apply(int pixelWidth, int pixelHeight);

    [[nodiscard]] float InitialFov() const { return initialFov; }
    [[nodiscard]] float InitialSize() const { return initialSize; }
    [[nodiscard]] float HorizontalFov() const { return horizontalFov; }
    [[nodiscard]] float TargetAspect() const { return targetAspect; }

protected:
    void start() override;
    void late_update() override;

private:
    void Capture();

    engine::Ref<engine::render::CameraView> componentCamera;
    float initialSize = 5.0f;
    float targetAspect = 720.0f / 1280.0f;
    float initialFov = 60.0f;
    float horizontalFov = 0.0f;
    bool captured = false;
};

} // namespace Utilities
