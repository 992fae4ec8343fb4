#include "engine/ui/Button.h"

#include "engine/scene/Misuse.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Button::AddListener(std::function<void()> listener) {
    if (!listener) throw Misuse("Button::AddListener needs a listener to call");
    _listeners.push_back(std::move(listener));
}

Stream<Unit> Button::OnClick() {
    return Stream<Unit>([source = _clicked.AsStream(), begun = _clicksBegun](
                            Stream<Unit>::Next onNext, Stream<Unit>::Completed onCompleted) {
        // The subject reaches everyone subscribed when it delivers, which comes after the
        // listeners: one subscribed by a listener has to skip the click it was made in.
        const std::uint64_t madeAfter = *begun;
        return source.Subscribe(
            [begun, madeAfter, onNext = std::move(onNext)](const Unit& click) {
                if (*begun > madeAfter) onNext(click);
            },
            std::move(onCompleted));
    });
}

Live<Image> Button::Face() const {
    if (_face.Raw()) return _face;
    return Object().Get<Image>();
}

void Button::SetInteractable(bool interactable) {
    if (_interactable && !interactable) ++_interruptions;
    _interactable = interactable;
}

void Button::Click() {
    ++*_clicksBegun;
    // Listeners added by these calls wait for the next click.
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i) _listeners[i]();
    _clicked.Next(Unit{});
}

}  // namespace engine
