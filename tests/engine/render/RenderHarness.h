/*
 * Gives render tests a small running scene, a way to fill a behaviour's fields from JSON, and a
 * way to read what was written to standard error. A test usually adds behaviours to a RenderWorld,
 * authors them and then steps frames by hand. Author reads through a short-lived context that
 * queues the validation rules and runs them once the fields are in.
 */
#pragma once

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/FieldReader.h"
#include "engine/render/Material.h"
#include "engine/render/StateMachineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine::testing_support {

// A running scene with the services render needs, and the frame phases that matter to it.
struct RenderWorld {
    RenderWorld() {
        // The services are addresses of this object's own members, so a RenderWorld has to stay
        // where it was built. They are set before the scene awakens so that they are there for
        // whatever awakening runs.
        scene.SetServices({.clock = &clock, .stateMachines = &stateMachines, .screen = &screen});
        scene.Awaken();
    }

    // One frame: `update` runs as the per-frame callbacks do, `late` after the state machines
    // advanced.
    void Frame(const std::function<void()>& update = {}, const std::function<void()>& late = {},
               float seconds = 1.0f / 60.0f) {
        // Time moves first, so every later phase of the frame sees the same new time.
        clock.Advance(seconds);
        scene.RunStarts();
        scene.RunUpdates();
        if (update) update();
        // Advancing after the updates lets a state started in `update` be seen by the machines in
        // the same frame.
        stateMachines.Advance();
        scene.RunLateUpdates();
        if (late) late();
        // Destruction comes last, so an object destroyed earlier in the frame can still be used in
        // `late`.
        scene.ApplyDestructions();
    }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Frame({}, {}, seconds);
    }

    Clock clock;
    // Takes the clock in its initialiser, so the clock has to be declared above it.
    StateMachineScheduler stateMachines{clock};
    ScreenSize screen{1080, 1920};
    // Declared last: its objects go before the services they use.
    Scene scene{1};
};

// Authors the fields of `behaviour` from JSON as content would, validation rules included;
// material ids resolve against `materials`.
template <class T>
void Author(T& behaviour, std::string_view json,
            const std::map<std::string, std::shared_ptr<Material>, std::less<>>& materials = {}) {
    class Inline final : public FieldReader::Context {
    public:
        explicit Inline(const std::map<std::string, std::shared_ptr<Material>, std::less<>>& found)
            : _materials(found) {}

        // Only materials can be found here; object, picture and template ids resolve to nothing.
        SceneObject* FindObject(std::string_view) override { return nullptr; }
        bool HasObjects() const override { return true; }
        const Picture* FindPicture(std::string_view) override { return nullptr; }
        std::shared_ptr<Material> FindMaterial(std::string_view id) override {
            // The map's transparent comparison lets a string_view be looked up without building a
            // string.
            const auto found = _materials.find(id);
            return found == _materials.end() ? nullptr : found->second;
        }
        const Template* FindTemplate(std::string_view) override { return nullptr; }
        void Defer(std::string pointer, std::function<void(ContentCheck&)> rule) override {
            _rules.emplace_back(std::move(pointer), std::move(rule));
        }

        // Rules run in the order they were deferred, and the first to fail throws, so later ones
        // do not run.
        void RunRules() {
            for (auto& [pointer, rule] : _rules) {
                Check check(pointer);
                rule(check);
            }
        }

    private:
        class Check final : public ContentCheck {
        public:
            explicit Check(const std::string& pointer) : _pointer(pointer) {}
            void Fail(std::string_view field, std::string_view message) override {
                // A rule that names no field blames the pointer it was deferred with. Pointer
                // "/layers/0" with field "states" gives "/layers/0/states".
                const std::string at =
                    field.empty() ? _pointer : _pointer + "/" + std::string(field);
                throw ContentError("inline", at, message);
            }

        private:
            const std::string& _pointer;
        };

        const std::map<std::string, std::shared_ptr<Material>, std::less<>>& _materials;
        std::vector<std::pair<std::string, std::function<void(ContentCheck&)>>> _rules;
    };

    Inline context(materials);
    FieldReader reader("inline", context);
    reader.ReadFields(behaviour, nlohmann::json::parse(json), FieldReader::Pointer(), {});
    // Has to follow ReadFields, which is what fills the queue; run earlier, it would check
    // nothing.
    context.RunRules();
}

// Collects what is written to standard error while it lives.
class CapturedErrors {
public:
    // The new buffer belongs to _text, so _text must stay declared before _previous to exist when
    // this initialiser runs.
    CapturedErrors() : _previous(std::cerr.rdbuf(_text.rdbuf())) {}
    // Puts the old buffer back before _text is destroyed, or std::cerr would be left writing to a
    // dead buffer.
    ~CapturedErrors() { std::cerr.rdbuf(_previous); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    // Works on a copy of the text, so it can be called repeatedly and capture goes on. A final
    // newline adds no empty line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(_text.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::ostringstream _text;
    std::streambuf* _previous;
};

}  // namespace engine::testing_support
