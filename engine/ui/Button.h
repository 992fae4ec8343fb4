#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>

#include "engine/reactive/Stream.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"

namespace engine {

// An element that clicks. A click is a pointer released over the same button it went down on,
// with the button active, enabled and interactable from the press to the release: hidden,
// disabled or made not interactable even briefly in between, it gives no click. The scene's
// event system delivers each click at once, in the input phase of the frame: every listener, then
// every subscriber of the click stream, each in the order it was added. One added during a click
// first runs at the next click.
//
// Its hit area is its object's rect. A press on a pointer target inside it (its face, an icon
// child) is a press on the button.
class Button final : public Behaviour {
public:
    // Listeners stay for the button's life; an empty one is a reported misuse.
    void AddListener(std::function<void()> listener);
    // One item per click; ending a subscription removes its subscriber.
    Stream<Unit> OnClick();

    // The image the button draws its face with: the authored one or, when none is authored,
    // the image on its own object. Empty once that image is destroyed, or when there is none.
    Live<Image> Face() const;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

protected:
    void OnDisable() override { ++_interruptions; }

private:
    friend class EventSystem;
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        constexpr FieldOptions optional{.optional = true};
        return std::tuple{Field("face", &Button::_face, optional),
                          Field("interactable", &Button::_interactable, optional)};
    }

    // Whether a pointer can press it now, and whether a press can still turn into a click.
    bool TakesPointer() const { return _interactable && IsActiveAndEnabled(); }
    // Counts every time it stopped taking the pointer; a press made before the count moved
    // gives no click.
    std::uint64_t Interruptions() const { return _interruptions; }
    void Click();

    Live<Image> _face;
    bool _interactable = true;
    // A deque keeps each listener in place while a listener adds another.
    std::deque<std::function<void()>> _listeners;
    Subject<Unit> _clicked;
    // Clicks begun so far, shared with the click streams handed out, which may outlive the
    // button.
    std::shared_ptr<std::uint64_t> _clicksBegun = std::make_shared<std::uint64_t>(0);
    std::uint64_t _interruptions = 0;
};

}  // namespace engine
