#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sv {

// Tells a person's press from a held key repeating, from the presses and releases a back end
// sees. A held key fires once: a press is a repeat when the key is still down, or when it comes
// within `gap` of the key's release (X auto-repeat sends a release and a press with one time
// stamp; a desktop repeats with a release and a press at once). Keys are named by the back end
// (an X keycode, a portal shortcut id); times are milliseconds on the back end's clock.
class KeyRepeat {
public:
    struct Rule {
        // A release and a press of one key less than this apart are the key repeating.
        std::int64_t gap = 1;
        // Whether the back end sees every press and release of its keys. Then a second press
        // with no release between is a repeat, and a release of a key whose press it did not
        // see was someone else's. Otherwise (some desktops never send releases) a press of a
        // key that is down is a repeat only once releases are known to come, and any release
        // tells that the key was down.
        bool seesEveryEvent = true;
    };

    KeyRepeat() = default;
    explicit KeyRepeat(Rule rule) : rule_(rule) {}

    // Whether a press of `key` at `time` is a person's press rather than the key repeating.
    bool press(const std::string& key, std::int64_t time);
    void release(const std::string& key, std::int64_t time);
    // The releases of every key but `key` will not be seen: their next press is a new one.
    void forgetAllBut(const std::string& key);
    void forgetAll();

private:
    struct Key {
        bool down = false;
        std::optional<std::int64_t> releasedAt;
    };

    Rule rule_;
    std::map<std::string, Key> keys_;
    bool releasesSeen_ = false;
};

}  // namespace sv
