#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/detail/FontAtlas.h"
#include "engine/graphics/detail/GlName.h"
#include "engine/math/Color.h"
#include "engine/ui/LayoutSpace.h"

namespace engine {
class EventSystem;
class Image;
class Scene;
class SceneObject;
class Text;
struct Picture;
}  // namespace engine

namespace engine::graphics::detail {

// The interface over the scene, in scene order so later siblings cover earlier ones: images
// (their picture tinted and filled; a pressed button's face darker) and text, placed as the
// ui module places them.
class InterfacePass {
public:
    InterfacePass();

    void Draw(const Scene& scene, DrawStats& stats);

private:
    struct Vertex {
        Vec2 position;  // screen pixels
        Vec2 uv;
    };

    void FindPressedFaces(const SceneObject& object, const EventSystem& events);
    void Visit(const SceneObject& object, const LayoutSpace& parent, DrawStats& stats);
    void DrawImage(const Image& image, const Rect& rect, DrawStats& stats);
    void DrawText(const Text& text, const LayoutSpace& space, DrawStats& stats);
    void Submit(GLuint texture, int mode, Color tint, float fill, int fillMethod, DrawStats& stats);
    const Texture& TextureOf(const Picture* picture);
    const FontAtlas& Font(const std::string& file, int pixelSize);

    Program _program;
    int _screen = -1, _tint = -1, _fill = -1, _fillMethod = -1, _mode = -1;
    VertexArray _vertexArray = VertexArray::Make();
    Buffer _buffer = Buffer::Make();
    std::vector<Vertex> _vertices;
    Texture _white;
    std::unordered_map<const Picture*, Texture> _pictures;
    std::vector<std::unique_ptr<FontAtlas>> _fonts;
    std::vector<const Image*> _pressedFaces;
};

}  // namespace engine::graphics::detail
