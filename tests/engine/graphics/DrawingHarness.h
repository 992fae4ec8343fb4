#pragma once

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/HeadlessContext.h"
#include "engine/graphics/FrameTarget.h"
#include "engine/graphics/PngFile.h"
#include "engine/graphics/Renderer.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine::graphics::testing_support {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A flat quad in the xy plane facing +z, `width` by `height`, centred on the origin.
inline std::shared_ptr<const mesh::Mesh> Quad(float width, float height) {
    auto quad = std::make_shared<mesh::Mesh>();
    const float x = width / 2, y = height / 2;
    for (const Vec2 corner : {Vec2{-x, -y}, Vec2{x, -y}, Vec2{x, y}, Vec2{-x, y}})
        quad->vertices.push_back({{corner.x, corner.y, 0.0f}, {0.0f, 0.0f, 1.0f}});
    quad->indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// A scene drawn headless into a framebuffer the size of its screen. A test that fails leaves
// the last frame as a PNG and says where.
class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() { SetScreen(200, 200); }

    void TearDown() override {
        if (!HasFailure() || pixels.rgba.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            (std::string(info->test_suite_name()) + "." + info->name() + ".png");
        WritePng(file, pixels);
        std::cerr << "the frame that failed: " << file.string() << "\n";
    }

    void SetScreen(int width, int height) {
        world.screen = {width, height};
        if (!target || target->Width() != width || target->Height() != height)
            target = std::make_unique<FrameTarget>(width, height);
    }

    // A main orthographic camera at z = 10 looking down -z, `halfHeight` units above and below:
    // by default 10 pixels a unit on the 200 x 200 screen.
    Camera& AddCamera(float halfHeight = 10.0f) {
        SceneObject& object = world.scene.CreateObject("Camera");
        object.Transform().SetPosition({0.0f, 0.0f, 10.0f});
        auto& camera = object.Add<Camera>();
        engine::testing_support::Author(
            camera, R"({"main": true, "orthographic": true, "orthographicSize": )" +
                        std::to_string(halfHeight) + R"(, "backgroundColor": [0, 0, 0, 1]})");
        return camera;
    }

    MeshRenderer& AddMesh(std::shared_ptr<const mesh::Mesh> shape, Color color, Vec3 position = {},
                          SceneObject* parent = nullptr) {
        SceneObject& object = world.scene.CreateObject("Mesh", parent);
        object.Transform().SetPosition(position);
        auto& renderer = object.Add<MeshRenderer>();
        auto material = std::make_shared<Material>();
        material->SetMainColor(color);
        renderer.SetSharedMaterial(std::move(material));
        renderer.SetMesh(std::move(shape));
        return renderer;
    }

    const Pixels& Draw() {
        target->Bind();
        stats = renderer.Draw(world.scene);
        target->Read(pixels);
        return pixels;
    }

    Rgba At(int x, int y) const {
        const std::uint8_t* p = pixels.At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    // Pixels that are not the black background.
    int Covered() const {
        int count = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (At(x, y) != Rgba{0, 0, 0, 255}) ++count;
        return count;
    }

    // Declared first: the context outlives every GL object below.
    display::HeadlessContext context;
    engine::testing_support::RenderWorld world;
    std::unique_ptr<FrameTarget> target;
    Renderer renderer;
    DrawStats stats;
    Pixels pixels;
};

}  // namespace engine::graphics::testing_support
