#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "ink/shared_list.h"

namespace sv {

// Undo and redo over whole snapshots of a list. Snapshots are values, but each shares with the
// snapshot current when it was recorded every chunk of elements the change left alone, so a step
// costs memory for what it changed rather than for the whole list; undo and redo copy nothing.
template <class T>
class History {
public:
    using Snapshot = SharedList<T>;

    explicit History(int limit = 200) : limit_(limit < 0 ? 0 : limit) {}

    // Makes `list` current and opens a new undo step; forgets everything redo could restore. The
    // elements `list` kept at its start and at its end, compared with the current snapshot by
    // sameElement (the same data block for a Stroke), are shared rather than copied.
    void record(const std::vector<T>& list) {
        Snapshot next = current_.changedTo(list);
        undoStack_.push_back(std::move(current_));
        while (undoStack_.size() > static_cast<std::size_t>(limit_))
            undoStack_.pop_front();
        current_ = std::move(next);
        redoStack_.clear();
    }

    std::optional<Snapshot> undo() {
        if (undoStack_.empty()) return std::nullopt;
        redoStack_.push_back(std::move(current_));
        current_ = std::move(undoStack_.back());
        undoStack_.pop_back();
        return current_;
    }

    // Redo does not trim: between two records the stacks together never exceed the limit.
    std::optional<Snapshot> redo() {
        if (redoStack_.empty()) return std::nullopt;
        undoStack_.push_back(std::move(current_));
        current_ = std::move(redoStack_.back());
        redoStack_.pop_back();
        return current_;
    }

    const std::deque<Snapshot>& undoStack() const { return undoStack_; }
    const std::vector<Snapshot>& redoStack() const { return redoStack_; }
    const Snapshot& current() const { return current_; }
    int limit() const { return limit_; }

private:
    std::deque<Snapshot> undoStack_;
    std::vector<Snapshot> redoStack_;
    Snapshot current_;
    int limit_;
};

}  // namespace sv
