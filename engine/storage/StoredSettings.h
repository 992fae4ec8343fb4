#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Integer settings by key, kept for the whole run and across runs in one JSON file: an object
// of key to integer, e.g. {"CurrentLevel": 1}.
//
// A damaged file never stops the game: a file that is not JSON or not an object reads as
// empty, and a key whose value is not a 32-bit integer reads as absent, while the other keys
// keep their values. Either gives one warning line. Before the first save replaces such a file
// it is copied aside to `<file>.damaged`, so what was in it is never lost silently.
class StoredSettings {
public:
    // Receives one line of warning, already prefixed "warning: ".
    using Warn = std::function<void(const std::string&)>;

    // Settings in memory only: Save keeps the values and writes nothing.
    StoredSettings();
    // Reads `file` if it exists; an absent file means every key at its default, with no
    // warning. The default `warn` writes the line to stderr.
    static StoredSettings Open(std::filesystem::path file, Warn warn = {});

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Seen by every later read at once, before any save.
    void SetInt(std::string_view key, int value);

    // Writes every setting and has finished when it returns. The file is replaced atomically
    // (a temporary file in the same folder, flushed to disk, then renamed over it), so a crash
    // leaves either the old file or the new one. Creates the folder if needed. A failure gives
    // one warning line and returns false; the values stay in memory either way.
    bool Save();
    // Called after each successful save (the program's timeline reports them).
    void OnSaved(std::function<void()> observer);

    // The file the settings live in; empty for settings in memory only.
    const std::filesystem::path& File() const { return _file; }

private:
    void Read();
    bool Write();
    bool KeepDamagedCopy();

    std::filesystem::path _file;
    Warn _warn;
    std::map<std::string, int, std::less<>> _values;
    // The file on disk holds something the values do not (bad JSON, a bad key) and has not
    // been copied aside yet.
    bool _damaged = false;
    std::vector<std::function<void()>> _savedObservers;
};

}  // namespace engine
