/*
 * Moves a material between two render modes by rewriting its blend factors, depth flag, shader
 * keywords, base colour and queue together. ChangeRenderMode picks one of two local helpers, and
 * both write the same eight settings, so either mode can be applied over the other with nothing
 * left behind. A setting added to one helper therefore needs its counterpart in the other.
 */
#include "game/presentation/ShaderExtensions.h"

#include <string_view>

#include "engine/render/Material.h"

namespace knitting {

namespace {

constexpr std::string_view SrcBlend = "_SrcBlend";
constexpr std::string_view DstBlend = "_DstBlend";
constexpr std::string_view ZWrite = "_ZWrite";
constexpr std::string_view BaseColor = "_BaseColor";
constexpr std::string_view AlphaTestOn = "_ALPHATEST_ON";
constexpr std::string_view AlphaBlendOn = "_ALPHABLEND_ON";
constexpr std::string_view AlphaPremultiplyOn = "_ALPHAPREMULTIPLY_ON";

// The renderer's numbering of blend factors. The transparent set-up blends with the destination
// colour and the source alpha (2 and 5), not the 5 and 10 of ordinary alpha blending.
constexpr int BlendZero = 0;
constexpr int BlendOne = 1;
constexpr int BlendDstColor = 2;
constexpr int BlendSrcAlpha = 5;

constexpr float TransparentAlpha = 0.3f;
constexpr int TransparentQueue = 3000;
constexpr int ShaderQueue = -1;

void MakeTransparent(engine::Material& material) {
    // The source factor multiplies the drawn colour by the destination: drawn 0.8 with alpha 0.3
    // over 0.5 gives 0.8 * 0.5 + 0.5 * 0.3 = 0.55.
    material.SetInt(SrcBlend, BlendDstColor);
    material.SetInt(DstBlend, BlendSrcAlpha);
    material.SetInt(ZWrite, 0);
    material.DisableKeyword(AlphaTestOn);
    material.EnableKeyword(AlphaBlendOn);
    material.DisableKeyword(AlphaPremultiplyOn);
    // The alpha is replaced, not multiplied, so applying the mode twice still gives 0.3.
    const engine::Color main = material.MainColor();
    material.SetColor(BaseColor, {main.r, main.g, main.b, TransparentAlpha});
    material.SetRenderQueue(TransparentQueue);
}

void MakeOpaque(engine::Material& material, engine::Color color) {
    material.SetInt(SrcBlend, BlendOne);
    material.SetInt(DstBlend, BlendZero);
    material.SetInt(ZWrite, 1);
    // The material's present colour is not read, so a caller that wants to keep it must pass it
    // in.
    material.SetColor(BaseColor, color);
    material.DisableKeyword(AlphaTestOn);
    material.DisableKeyword(AlphaBlendOn);
    material.DisableKeyword(AlphaPremultiplyOn);
    material.SetRenderQueue(ShaderQueue);
}

}  // namespace

void ShaderExtensions::ChangeRenderMode(engine::Material& sharedMaterial, BlendMode blendMode,
                                        engine::Color color) {
    switch (blendMode) {
        case BlendMode::Transparent:
            MakeTransparent(sharedMaterial);
            break;
        case BlendMode::Opaque:
            MakeOpaque(sharedMaterial, color);
            break;
        default:
            // A value cast in from outside the two modes.
            break;
    }
}

}  // namespace knitting
