/*
 * Loads a flat JSON object of 32-bit integers into a map and writes the map back. Open runs Read
 * once; after that GetInt and SetInt touch only the map, and Save goes through Write, which stages
 * the text in a neighbouring file and renames it into place. Read and Write share the _damaged
 * flag: Read raises it when the file holds something the map lacks, and Write must then get that
 * file copied aside before replacing it. Problems with the file become warning lines, while an
 * unusable key given to SetInt throws.
 */
#include "engine/storage/StoredSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/scene/Misuse.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Far beyond any settings file this game writes (a flat object of a few keys); a larger or deeper
// file is damaged, and reading it must not cost unbounded memory or stack.
constexpr std::uintmax_t LargestFile = 1 << 20;
// The parser reports the outermost container at depth 0, so 32 nested levels pass and the opening
// of a 33rd stops the parse.
constexpr int DeepestNesting = 32;

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

bool IsInt32(const json& value) {
    // The unsigned case goes first because the library counts unsigned numbers as integers too.
    // Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the range
    // check below.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        return wide >= std::numeric_limits<std::int32_t>::min() &&
               wide <= std::numeric_limits<std::int32_t>::max();
    }
    // Numbers written with a fraction end here, even whole ones such as 1.0, as do strings,
    // booleans and null.
    return false;
}

// A short, single-line picture of a bad value for a warning.
std::string Describe(const json& value) {
    constexpr std::size_t limit = 40;
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
std::string ParseProblem(const json::exception& error) {
    std::string text = error.what();
    if (const auto end = text.find("] "); text.starts_with("[") && end != std::string::npos)
        text.erase(0, end + 2);
    // The library quotes what it read, which can be a number of any length.
    constexpr std::size_t longest = 120;
    if (text.size() > longest) text = text.substr(0, longest) + "...";
    return text;
}

// One call may take only part of the text: if 60 of 100 bytes go out, the next starts at byte 60
// with 40 left. On failure errno stays as the failed call set it, for Write to report.
bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced still holds the new file.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which here means the current folder.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

StoredSettings::StoredSettings() = default;

StoredSettings StoredSettings::Open(std::filesystem::path file, Warn warn) {
    StoredSettings settings;
    settings._file = std::move(file);
    // A file name or key with a line break in it still makes one line.
    settings._warn = [warn = std::move(warn)](const std::string& line) {
        if (warn) return warn(OneLine(line));
        std::cerr << OneLine(line) << '\n';
    };
    // Read uses both the path and the warning function, so they are set before it runs.
    settings.Read();
    return settings;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    const auto found = _values.find(key);
    // A key already in the map needs no check: it passed the one below or came from the parser,
    // which rejects invalid UTF-8.
    if (found != _values.end()) {
        found->second = value;
        return;
    }
    // A key the file cannot hold would make every later save fail; refuse it here instead.
    try {
        (void)json(std::string(key)).dump();
    } catch (const json::exception&) {
        throw Misuse("a stored setting's key must be valid UTF-8 text");
    }
    _values.emplace(key, value);
}

bool StoredSettings::Save() {
    if (!Write()) return false;
    // Observers added while notifying first hear of the next save.
    const std::size_t count = _savedObservers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied because an observer may call OnSaved, and a growing vector would destroy the
        // function while it runs.
        const auto observer = _savedObservers[i];
        observer();
    }
    return true;
}

void StoredSettings::OnSaved(std::function<void()> observer) {
    _savedObservers.push_back(std::move(observer));
}

void StoredSettings::Read() {
    const std::string name = _file.string();
    // Each use comes before the first value is stored, so the map stays empty.
    const auto warnDamaged = [&](const std::string& problem) {
        _damaged = true;
        _warn("warning: " + name + ": " + problem + "; using defaults");
    };

    std::error_code error;
    const fs::file_status status = fs::status(_file, error);
    // Tested before the error code, which can also be set for a missing file.
    if (status.type() == fs::file_type::not_found) return;
    if (error) return warnDamaged("cannot be read (" + error.message() + ")");
    // A folder at this path raises the flag too. It cannot be copied as a file, so while it is
    // there a save stops in KeepDamagedCopy.
    if (status.type() != fs::file_type::regular) return warnDamaged("is not a regular file");
    if (fs::file_size(_file, error) > LargestFile && !error)
        return warnDamaged("larger than " + std::to_string(LargestFile) + " bytes");

    std::ifstream in(_file, std::ios::binary);
    if (!in.is_open()) return warnDamaged("cannot be read (" + ErrnoText(errno) + ")");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return warnDamaged("cannot be read (" + ErrnoText(errno) + ")");

    // A number out of range (1e400) is a library exception of its own kind; nesting is cut
    // short before it can reach the stack's limit.
    struct TooDeep {};
    json document;
    try {
        document = json::parse(text, [](int depth, json::parse_event_t event, const json&) {
            const bool opens = event == json::parse_event_t::object_start ||
                               event == json::parse_event_t::array_start;
            if (opens && depth >= DeepestNesting) throw TooDeep{};
            return true;
        });
    } catch (const json::exception& problem) {
        return warnDamaged("not valid JSON (" + ParseProblem(problem) + ")");
    } catch (const TooDeep&) {
        return warnDamaged("nested deeper than " + std::to_string(DeepestNesting) + " levels");
    }
    if (!document.is_object())
        return warnDamaged(std::string("not a JSON object (it holds ") + document.type_name() +
                           ")");

    // Bad entries share one warning. For {"A": 1, "B": "x", "C": 2.5}, A is stored and the text
    // becomes "B" holds "x", "C" holds 2.5.
    std::string badKeys;
    int badCount = 0;
    for (const auto& [key, value] : document.items()) {
        if (IsInt32(value)) {
            _values.emplace(key, value.get<int>());
            continue;
        }
        badKeys += (badCount++ == 0 ? "" : ", ") + json(key).dump() + " holds " + Describe(value);
    }
    if (badCount == 0) return;
    _damaged = true;
    _warn("warning: " + name + ": " +
          (badCount == 1 ? "a key is not a 32-bit integer (" : "keys are not 32-bit integers (") +
          badKeys + "); " + (badCount == 1 ? "it reads" : "they read") + " as absent");
}

bool StoredSettings::Write() {
    if (_file.empty()) return true;
    const std::string name = _file.string();
    const auto fail = [&](const std::string& problem) {
        _warn("warning: " + name + ": not saved: " + problem + "; the settings stay in memory");
        return false;
    };

    const fs::path folder = _file.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
        if (error)
            return fail("cannot create the folder " + folder.string() + " (" + error.message() +
                        ")");
    }
    if (_damaged && !KeepDamagedCopy()) return false;

    // Starting from an object makes an empty map save as {}; a default json value would be written
    // as null, which Read reports as damage.
    json document = json::object();
    for (const auto& [key, value] : _values) document[key] = value;
    const std::string text = document.dump(2) + "\n";

    fs::path temporary = _file;
    // Appended to the file name, so the temporary file shares the folder and the rename stays
    // within one file system.
    temporary += ".saving";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + temporary.string() + " (" + ErrnoText(errno) + ")");
    // The data is flushed before the rename, so the real name does not come to point at contents
    // still missing from disk.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno; a close error counts only if nothing failed
    // earlier.
    int problem = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        problem = errno;
    }
    if (!written) {
        fs::remove(temporary, error);
        return fail("cannot write " + temporary.string() + " (" + ErrnoText(problem) + ")");
    }
    fs::rename(temporary, _file, error);
    if (error) {
        // The message is taken first because the removal below reuses the error code.
        const std::string problem = error.message();
        fs::remove(temporary, error);
        return fail("cannot replace the file (" + problem + ")");
    }
    SyncFolder(folder);
    return true;
}

bool StoredSettings::KeepDamagedCopy() {
    fs::path copy = _file;
    copy += ".damaged";
    std::error_code error;
    fs::copy_file(_file, copy, fs::copy_options::overwrite_existing, error);
    // Write has already created the folder, so this means the source file is missing.
    if (error == std::errc::no_such_file_or_directory) {
        _damaged = false;  // gone since it was read: nothing left to lose
        return true;
    }
    if (error) {
        _warn("warning: " + _file.string() + ": not saved: cannot copy the damaged file to " +
              copy.string() + " (" + error.message() + "); the settings stay in memory");
        return false;
    }
    // Cleared only once the copy exists: a failed copy is tried again at the next save, and later
    // saves do not overwrite the copy with good data.
    _damaged = false;
    _warn("warning: " + _file.string() + ": the damaged file was copied to " + copy.string() +
          " before saving over it");
    return true;
}

}  // namespace engine
