/*
 * Tells new key presses from repeats by each key's down flag and last release time.
 */
#include "platform/key_repeat.h"

#include <iterator>

namespace sv {

bool KeyRepeat::press(const std::string& key, std::int64_t time) {
    Key& k = keys_[key];
    // Without seesEveryEvent, the down flag counts only after some release has arrived; otherwise
    // a source without releases would block every later press.
    const bool heldDown = k.down && (rule_.seesEveryEvent || releasesSeen_);
    // A clock that went back (X time stamps wrap) is no repeat.
    const bool releasedJustNow =
        k.releasedAt && time >= *k.releasedAt && time - *k.releasedAt < rule_.gap;
    k.down = true;
    return !heldDown && !releasedJustNow;
}

void KeyRepeat::release(const std::string& key, std::int64_t time) {
    releasesSeen_ = true;
    auto it = keys_.find(key);
    if (it == keys_.end()) {
        // Recording no release time here lets the key's next press count.
        if (rule_.seesEveryEvent) return;
        it = keys_.emplace(key, Key{}).first;
    }
    it->second.down = false;
    it->second.releasedAt = time;
}

void KeyRepeat::forgetAllBut(const std::string& key) {
    std::erase_if(keys_, [&key](const auto& entry) { return entry.first != key; });
}

void KeyRepeat::forgetAll() {
    keys_.clear();
}

}  // namespace sv
