#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace sv {

// True when `a` may stand for `b` in a list: the same data block for types that share their data
// (a Stroke), equal values for plain values.
template <class T>
bool sameElement(const T& a, const T& b) {
    if constexpr (requires {
                      { a.sameAs(b) } -> std::convertible_to<bool>;
                  }) {
        return a.sameAs(b);
    } else {
        return a == b;
    }
}

// An immutable list whose versions share what they have in common, for undo histories that keep
// hundreds of versions of a long list.
//
// The elements lie in chunks of up to `Fanout` in the leaves of a B-tree: every leaf at the same
// depth, every node but the root at least half full. A change copies only the chunks it touches
// and the nodes on their paths to the root; every other chunk and node is shared with the list it
// was made from. An append therefore costs about one chunk plus one node per level, whatever the
// length of the list. Versions are values: copying one copies a pointer.
template <class T, std::size_t Fanout = 32>
class SharedList {
    static_assert(Fanout >= 4, "half-full nodes need room to merge and split");

    // A leaf holds elements, a branch holds subtrees of one height; no node is empty.
    struct Node;
    using NodePtr = std::shared_ptr<const Node>;

public:
    class Iterator;
    using value_type = T;
    using size_type = std::size_t;
    using iterator = Iterator;
    using const_iterator = Iterator;

    SharedList() = default;
    explicit SharedList(std::span<const T> items) : SharedList(build(items)) {}

    std::size_t size() const { return root_ ? root_->size : 0; }
    bool empty() const { return !root_; }
    // Levels of branches above the chunks: 0 for a single chunk (or none).
    int height() const { return height_; }

    const T& operator[](std::size_t i) const {
        assert(i < size());
        const auto [chunk, start] = chunkAt(root_.get(), i);
        return chunk[i - start];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }

    Iterator begin() const { return Iterator(root_.get(), 0); }
    Iterator end() const { return Iterator(root_.get(), size()); }

    std::vector<T> toVector() const {
        std::vector<T> out;
        out.reserve(size());
        visitChunks(root_, [&](std::span<const T> chunk) {
            out.insert(out.end(), chunk.begin(), chunk.end());
            return true;
        });
        return out;
    }

    // The chunks in order. Two lists share a chunk when the spans have the same data().
    std::vector<std::span<const T>> chunks() const {
        std::vector<std::span<const T>> out;
        visitChunks(root_, [&](std::span<const T> chunk) {
            out.push_back(chunk);
            return true;
        });
        return out;
    }

    // This list with elements [from, to) replaced by `items`: an insert when from == to, an erase
    // when `items` is empty.
    SharedList replaced(std::size_t from, std::size_t to, std::span<const T> items) const {
        assert(from <= to && to <= size());
        if (from == to && items.empty()) return *this;
        const Tree whole{root_, height_};
        return SharedList(join(join(take(whole, from), build(items)), drop(whole, to)));
    }

    // A list equal to `next` that shares with this one everything outside the stretch where the
    // two differ: the elements `next` kept at its start and at its end (by sameElement) are not
    // copied, only the ones between them. Costs one comparison per element.
    SharedList changedTo(std::span<const T> next) const {
        const std::size_t n = size(), m = next.size(), common = n < m ? n : m;
        std::size_t head = 0;
        visitChunks(root_, [&](std::span<const T> chunk) {
            for (const T& x : chunk) {
                if (head == common || !sameElement(x, next[head])) return false;
                ++head;
            }
            return true;
        });
        std::size_t tail = 0;
        visitChunksBackward(root_, [&](std::span<const T> chunk) {
            for (auto it = chunk.rbegin(); it != chunk.rend(); ++it) {
                if (head + tail == common || !sameElement(*it, next[m - 1 - tail])) return false;
                ++tail;
            }
            return true;
        });
        return replaced(head, n - tail, next.subspan(head, m - head - tail));
    }

    friend bool operator==(const SharedList& list, const std::vector<T>& v) {
        if (list.size() != v.size()) return false;
        std::size_t i = 0;
        for (const T& x : list) {
            if (!(x == v[i++])) return false;
        }
        return true;
    }

    // Forward iterator, valid while any list holding its tree lives; finding the next chunk costs
    // one descent from the root.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;

        reference operator*() const { return chunk_[index_ - start_]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            if (++index_ - start_ == chunk_.size() && index_ < root_->size) seek();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.index_ == b.index_;
        }

    private:
        friend class SharedList;
        Iterator(const Node* root, std::size_t index) : root_(root), index_(index) {
            if (root_ && index_ < root_->size) seek();
        }
        void seek() {
            const auto [chunk, start] = chunkAt(root_, index_);
            chunk_ = chunk;
            start_ = start;
        }

        const Node* root_ = nullptr;
        std::size_t index_ = 0;
        std::span<const T> chunk_;
        std::size_t start_ = 0;  // index of chunk_[0] in the list
    };

private:
    struct Node {
        std::size_t size = 0;  // elements under this node
        std::vector<T> items;
        std::vector<NodePtr> children;
        bool leaf() const { return children.empty(); }
        std::size_t entries() const { return leaf() ? items.size() : children.size(); }
    };
    // A whole tree: root null for no elements, height 0 when the root is a leaf.
    struct Tree {
        NodePtr root;
        int height = 0;
    };

    static constexpr std::size_t minEntries = Fanout / 2;

    explicit SharedList(Tree tree) : root_(std::move(tree.root)), height_(tree.height) {}

    static NodePtr makeNode(std::vector<T> items) {
        auto node = std::make_shared<Node>();
        node->size = items.size();
        node->items = std::move(items);
        return node;
    }
    static NodePtr makeNode(std::vector<NodePtr> children) {
        auto node = std::make_shared<Node>();
        for (const NodePtr& c : children)
            node->size += c->size;
        node->children = std::move(children);
        return node;
    }

    // `entries` split into as few nodes as hold them, of even sizes: with more than one node each
    // is at least half full.
    template <class E>
    static std::vector<NodePtr> pack(std::span<const E> entries) {
        const std::size_t n = entries.size(), count = (n + Fanout - 1) / Fanout;
        std::vector<NodePtr> nodes;
        nodes.reserve(count);
        std::size_t at = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t len = n / count + (i < n % count ? 1 : 0);
            nodes.push_back(
                makeNode(std::vector<E>(entries.begin() + at, entries.begin() + (at + len))));
            at += len;
        }
        return nodes;
    }

    // One or two nodes of one height as a tree.
    static Tree rootOf(std::vector<NodePtr> nodes, int height) {
        if (nodes.size() == 1) return {std::move(nodes.front()), height};
        return {makeNode(std::move(nodes)), height + 1};
    }

    static Tree build(std::span<const T> items) {
        if (items.empty()) return {};
        std::vector<NodePtr> level = pack(items);
        int height = 0;
        for (; level.size() > 1; ++height)
            level = pack(std::span<const NodePtr>(level));
        return {std::move(level.front()), height};
    }

    // Children [from, to) of a branch as a tree; the branch itself when that is all of them.
    static Tree childRange(const Tree& t, std::size_t from, std::size_t to) {
        const auto& c = t.root->children;
        if (from == to) return {};
        if (to - from == 1) return {c[from], t.height - 1};
        if (from == 0 && to == c.size()) return t;
        return {makeNode(std::vector<NodePtr>(c.begin() + from, c.begin() + to)), t.height};
    }

    // The first `k` elements.
    static Tree take(const Tree& t, std::size_t k) {
        if (k == 0) return {};
        if (k >= t.root->size) return t;
        if (t.root->leaf())
            return {makeNode(std::vector<T>(t.root->items.begin(), t.root->items.begin() + k)), 0};
        const auto& c = t.root->children;
        std::size_t i = 0, before = 0;
        while (before + c[i]->size < k)
            before += c[i++]->size;
        if (before + c[i]->size == k) return childRange(t, 0, i + 1);
        return join(childRange(t, 0, i), take({c[i], t.height - 1}, k - before));
    }

    // Everything from element `k` on.
    static Tree drop(const Tree& t, std::size_t k) {
        if (!t.root || k >= t.root->size) return {};
        if (k == 0) return t;
        if (t.root->leaf())
            return {makeNode(std::vector<T>(t.root->items.begin() + k, t.root->items.end())), 0};
        const auto& c = t.root->children;
        std::size_t i = 0, before = 0;
        while (before + c[i]->size <= k)
            before += c[i++]->size;
        if (before == k) return childRange(t, i, c.size());
        return join(drop({c[i], t.height - 1}, k - before), childRange(t, i + 1, c.size()));
    }

    // Two valid trees one after the other. Only nodes along the seam are copied.
    static Tree join(Tree a, Tree b) {
        if (!a.root) return b;
        if (!b.root) return a;
        if (a.height == b.height) return rootOf(joinNodes(a.root, b.root), a.height);
        if (a.height > b.height) return rootOf(joinShorter(a.root, a.height, b, true), a.height);
        return rootOf(joinShorter(b.root, b.height, a, false), b.height);
    }

    // Nodes `x` then `y` of one height, as one or two nodes that are each at least half full
    // (unless the two together hold less): an underfull one is merged into its neighbour.
    static std::vector<NodePtr> joinNodes(const NodePtr& x, const NodePtr& y) {
        if (x->entries() >= minEntries && y->entries() >= minEntries) return {x, y};
        auto merged = [&](const auto& xs, const auto& ys) {
            using E = typename std::decay_t<decltype(xs)>::value_type;
            std::vector<E> all;
            all.reserve(xs.size() + ys.size());
            all.insert(all.end(), xs.begin(), xs.end());
            all.insert(all.end(), ys.begin(), ys.end());
            return pack(std::span<const E>(all));
        };
        return x->leaf() ? merged(x->items, y->items) : merged(x->children, y->children);
    }

    // `shorter` joined onto the end (or the start) of the taller subtree `node`: the edge of
    // `node` is copied down to the level where `shorter` becomes a child. One or two nodes of
    // the height of `node`.
    static std::vector<NodePtr> joinShorter(const NodePtr& node, int height, const Tree& shorter,
                                            bool atEnd) {
        std::vector<NodePtr> children = node->children;
        const NodePtr edge = atEnd ? children.back() : children.front();
        std::vector<NodePtr> replacement =
            height - 1 == shorter.height
                ? (atEnd ? joinNodes(edge, shorter.root) : joinNodes(shorter.root, edge))
                : joinShorter(edge, height - 1, shorter, atEnd);
        if (atEnd) {
            children.pop_back();
            children.insert(children.end(), replacement.begin(), replacement.end());
        } else {
            children.erase(children.begin());
            children.insert(children.begin(), replacement.begin(), replacement.end());
        }
        return pack(std::span<const NodePtr>(children));
    }

    // The chunk holding element `i` and the index of its first element.
    static std::pair<std::span<const T>, std::size_t> chunkAt(const Node* node, std::size_t i) {
        std::size_t start = 0;
        while (!node->leaf()) {
            for (const NodePtr& c : node->children) {
                if (i < start + c->size) {
                    node = c.get();
                    break;
                }
                start += c->size;
            }
        }
        return {std::span<const T>(node->items), start};
    }

    // Calls f(chunk) for each chunk in order while f returns true; false once f has.
    template <class F>
    static bool visitChunks(const NodePtr& node, F&& f) {
        if (!node) return true;
        if (node->leaf()) return f(std::span<const T>(node->items));
        for (const NodePtr& c : node->children) {
            if (!visitChunks(c, f)) return false;
        }
        return true;
    }
    template <class F>
    static bool visitChunksBackward(const NodePtr& node, F&& f) {
        if (!node) return true;
        if (node->leaf()) return f(std::span<const T>(node->items));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if (!visitChunksBackward(*it, f)) return false;
        }
        return true;
    }

    NodePtr root_;
    int height_ = 0;
};

}  // namespace sv
