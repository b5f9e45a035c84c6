#include "maprender/PerspectiveCamera.h"

#include "maprender/PerspectiveProjection.h"

#include <cmath>

namespace {

constexpr eGML_Fixed kNear = 10 * eGML_FixedOne;
constexpr eGML_Fixed kFar = 2000 * eGML_FixedOne;
constexpr eGML_Fixed kHalf = eGML_FixedOne / 2;

// 2 x atan2(half, distance) in 16.16 degrees.
eGML_Fixed FieldOfView(std::int32_t half, std::int32_t distance) {
    const auto radians = static_cast<float>(std::atan2(static_cast<double>(half), distance));
    const auto fixed = static_cast<std::int32_t>(radians * 65536.0f);
    const std::int64_t doubled = std::int64_t{fixed} * 2;
    return static_cast<eGML_Fixed>((doubled << 16) / eGML_DegreeToRadian);
}

struct Ramp {
    float start;
    float step;
    std::uint32_t cap;

    std::uint8_t At(std::int32_t row) const {
        std::uint32_t value = static_cast<std::uint32_t>(static_cast<float>(row) * step) +
                              static_cast<std::uint32_t>(start);
        if ((value & 0xFF) > cap)
            value = cap;
        return static_cast<std::uint8_t>(value);
    }
};

} // namespace

void SetUpPerspectiveCamera(const MapProjection& projection, eGML_Screen& screen,
                            MapRenderRecord& record) {
    const ViewportSize viewport = projection.GetViewport();
    const auto halfW =
        static_cast<std::int32_t>((static_cast<float>(viewport.width) + 1.0f) * 0.5f);
    const auto halfH =
        static_cast<std::int32_t>((static_cast<float>(viewport.height) + 1.0f) * 0.5f);
    std::int32_t distance = PerspectiveCamera::kFlatViewerDistance;
    const std::int32_t tilt = projection.GetTilt();
    if (tilt != 0) {
        if (const auto* tilted = dynamic_cast<const PerspectiveProjection*>(&projection))
            distance = static_cast<std::int32_t>(tilted->GetViewerDistance());
    }
    const eGML_Fixed fovX = FieldOfView(halfW, distance);
    const eGML_Fixed fovY = FieldOfView(halfH, distance);

    const eGML_Fixed scale[2] = {eGML_FixedOne, eGML_FixedOne};
    const eGML_Fixed offset[2] = {kHalf, kHalf};
    screen.SetProjection(eGML_FixedOne, scale, offset, kNear, kFar, fovX);
    screen.SetViewport(static_cast<std::uint32_t>(viewport.width),
                       static_cast<std::uint32_t>(viewport.height), screen.nearZ, screen.farZ, fovX,
                       fovY);
    const eGML_Fixed projectionScale = eGML_FixedMul(screen.nearZ, screen.projection.m[0][0]);
    screen.renderStates.SetState(eGML_RenderStates::ProjectionScaleX,
                                 static_cast<eGML_StateValue>(projectionScale));

    // The tilt (whole degrees, taken as 16.16 degrees) as radians about the x axis.
    const eGML_Fixed angle = -eGML_FixedMul(tilt * eGML_FixedOne, eGML_DegreeToRadian);
    eGML_Matrix3 rotation{};
    eGML_Matrix3::FromRotation(rotation, angle, 0, 0);
    eGML_Matrix3 transposed{};
    eGML_Matrix3::Transpose(rotation, transposed);
    const eGML_Vector3 corner{-halfW * eGML_FixedOne, -halfH * eGML_FixedOne, 0};
    eGML_Vector3 turned{};
    Matrix3Fixed::transform(turned, corner, transposed);
    eGML_Vector3 camera{};
    AddVector3(turned, camera, eGML_Vector3{0, 0, projectionScale});

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            record.perspectiveMatrix[static_cast<size_t>(row * 3 + column)] =
                rotation.m[row][column];
    record.cameraPosition = {camera.x, camera.y, camera.z};
}

void PaintSkyGradient(const MapProjection& projection, eGML_Screen& screen, std::int32_t width,
                      bool day) {
    const std::int32_t horizon = projection.GetHorizonRow();
    if (horizon <= 0)
        return;
    const auto rows = static_cast<float>(horizon);
    const Ramp blue = day ? Ramp{204.0f, 51.0f / rows, 255} : Ramp{50.0f, 100.0f / rows, 150};
    const Ramp redGreen = day ? Ramp{0.0f, 190.0f / rows, 190} : Ramp{0.0f, 0.0f, 0};
    for (std::int32_t y = 0; y <= horizon; ++y) {
        const std::uint8_t level = redGreen.At(y);
        const std::uint32_t colour = screen.MakeColor(level, level, blue.At(y));
        const eGML_Vector2 from{0, y * eGML_FixedOne};
        const eGML_Vector2 to{width * eGML_FixedOne, y * eGML_FixedOne};
        screen.DrawLine(from, to, colour, 0, eGML_FixedOne, 0);
    }
}
