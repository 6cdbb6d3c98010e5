#pragma once

#include <set>
#include <vector>

namespace sv {

// Which touches may draw while a pen is about: a hand that holds a pen rests on the screen, and
// its palm must not draw. While the pen is in proximity no touch draws; a touch that began then
// stays dead until it ends, even once the pen has gone, and touches drawing when the pen comes
// near are cancelled (the palm often lands just before the pen arrives).
class PalmRejection {
public:
    // The pen came into proximity: the touches drawing now, to be cancelled.
    std::vector<int> penEntered() {
        penNear_ = true;
        std::vector<int> cancelled(drawing_.begin(), drawing_.end());
        drawing_.clear();
        return cancelled;
    }
    void penLeft() { penNear_ = false; }
    bool penNear() const { return penNear_; }

    // A touch began; whether it draws.
    bool touchBegan(int id) {
        if (penNear_) {
            drawing_.erase(id);
            return false;
        }
        drawing_.insert(id);
        return true;
    }
    // Whether a touch under way draws.
    bool draws(int id) const { return drawing_.count(id) != 0; }
    void touchEnded(int id) { drawing_.erase(id); }

private:
    bool penNear_ = false;
    std::set<int> drawing_;
};

}  // namespace sv
