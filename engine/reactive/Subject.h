#pragma once

#include <memory>
#include <utility>

#include "engine/reactive/Source.h"
#include "engine/reactive/Stream.h"

namespace engine {

// Broadcast without replay: each `Next` reaches, inside the call and in subscription order,
// the subscribers present when it began (a tick, a click). A `Next` made by a handler is
// delivered to its end before that handler goes on, and the outer one then carries on.
// `End` and destruction are those of every `Source`.
template <class T>
class Subject : public Source<Subject<T>, T, SourceCore<T>> {
    using Base = Source<Subject<T>, T, SourceCore<T>>;

public:
    Subject() : Base(std::make_shared<SourceCore<T>>()) {}

    void Next(const T& value);
    Stream<T> AsStream();

private:
    friend Base;
    static constexpr const char* Kind = "Subject";
};

template <class T>
void Subject<T>::Next(const T& value) {
    SourceCore<T>& core = this->Checked();
    if (core.ended) return;
    core.subscribers.Deliver(value);
}

template <class T>
Stream<T> Subject<T>::AsStream() {
    return this->StreamOf([](SourceCore<T>& core, typename Stream<T>::Next onNext,
                             typename Stream<T>::Completed onCompleted) {
        return core.subscribers.Add(std::move(onNext), std::move(onCompleted));
    });
}

}  // namespace engine
