#include "canvas/ink_layer.h"

#include <QPainter>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace sv {

namespace {

// Beyond this many rectangles a waiting area becomes its bounding rectangle: every addition costs
// in proportion to the rectangles already there, and a burst of input between two frames (a
// flood of short strokes) would make that quadratic.
constexpr int maxDirtyRects = 32;

// Layers kept from the latest clears; each costs as much memory as the layer itself.
constexpr std::size_t maxKeptLayers = 2;

// The same strokes in the same order; either list a vector or a history snapshot.
template <class A, class B>
bool sameList(const A& a, const B& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const Stroke& x, const Stroke& y) { return x.sameAs(y); });
}

}  // namespace

QRegion boundedArea(const QRegion& area) {
    return area.rectCount() > maxDirtyRects ? QRegion(area.boundingRect()) : area;
}

bool endsWhereItStarts(std::span<const Point> pts) {
    return pts.size() > 2 && pts.front() == pts.back();
}

InkLayer::InkLayer(std::function<void(const QRegion&)> markDirty)
    : markDirty_(std::move(markDirty)) {}

void InkLayer::markDirty(const QRegion& area) const {
    if (markDirty_) markDirty_(area);
}

void InkLayer::fit(QSize size, qreal pixelRatio) {
    size_ = size;
    pixelRatio_ = pixelRatio;
}

void InkLayer::resize(QSize size, qreal pixelRatio) {
    fit(size, pixelRatio);
    // The layer itself is checked against the size when next painted (a hidden canvas gets a
    // resize event at every grab(), size changed or not); kept layers that no longer fit go now.
    std::erase_if(kept_, [&](const KeptLayer& k) { return !fits(k.image); });
}

bool InkLayer::fits(const QImage& image) const {
    return image.size() == (QSizeF(size_) * pixelRatio_).toSize() &&
           image.devicePixelRatio() == pixelRatio_;
}

// ---- the list --------------------------------------------------------------------------------

void InkLayer::append(const Stroke& stroke) {
    auto next = strokes_;
    next.push_back(stroke);
    adopt(std::move(next));
}

void InkLayer::clear() {
    if (strokes_.empty()) return;
    // Undoing the clear would paint every stroke again; keep the layer for it instead. It shares
    // its pixels with the layer until the layer is next painted. Bringing it up to date paints
    // only what changed since the last frame.
    if (valid_ && fits(image_)) {
        bringUpToDate();
        std::erase_if(kept_, [&](const KeptLayer& k) { return sameList(k.strokes, strokes_); });
        if (kept_.size() == maxKeptLayers) kept_.erase(kept_.begin());
        kept_.push_back({strokes_, image_});
    }
    adopt({});
}

void InkLayer::keepOnlyLayersIn(const History<Stroke>& history) {
    // A kept layer lives only as long as the history can bring its list back.
    std::erase_if(kept_, [&](const KeptLayer& k) {
        const auto& undo = history.undoStack();
        const auto& redo = history.redoStack();
        const auto same = [&](const History<Stroke>::Snapshot& s) {
            return sameList(s, k.strokes);
        };
        return !same(history.current()) && std::none_of(undo.begin(), undo.end(), same) &&
               std::none_of(redo.begin(), redo.end(), same);
    });
}

std::size_t InkLayer::keptLayerBytes() const {
    std::size_t bytes = 0;
    for (const KeptLayer& k : kept_)
        bytes += static_cast<std::size_t>(k.image.sizeInBytes());
    return bytes;
}

void InkLayer::adopt(std::vector<Stroke> next) {
    // A list that was cleared comes back with the layer it had, if that still fits the canvas.
    // This comes first: after a clear every list is an append to the empty one.
    const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const KeptLayer& k) {
        return sameList(k.strokes, next) && fits(k.image);
    });
    if (kept != kept_.end()) {
        QRectF changed;
        for (const auto* list : {&strokes_, &next}) {
            for (const Stroke& s : *list)
                changed = changed.united(inkBounds(s.bounds(), s.width()));
        }
        strokes_ = std::move(next);
        image_ = kept->image;
        valid_ = true;
        dirty_ = QRegion();
        painted_ = strokes_.size();
        markDirty(changed);
        return;
    }
    // An append (a commit, or a redo of one) keeps everything already painted in the layer.
    bool append = next.size() >= strokes_.size();
    for (std::size_t i = 0; append && i < strokes_.size(); ++i)
        append = next[i].sameAs(strokes_[i]);
    if (append) {
        for (std::size_t i = strokes_.size(); i < next.size(); ++i) {
            markDirty(inkBounds(next[i].bounds(), next[i].width()));
        }
        strokes_ = std::move(next);
        return;
    }
    // Otherwise (an undo, a redo of an erase, a clear) only the area of the strokes that came or
    // went is painted again, as long as the strokes both lists share keep their order.
    std::unordered_set<const void*> before, after;
    for (const Stroke& s : strokes_)
        before.insert(s.id());
    for (const Stroke& s : next)
        after.insert(s.id());
    std::vector<const void*> keptBefore, keptAfter;
    QRectF changed;
    for (const Stroke& s : strokes_) {
        if (after.count(s.id())) {
            keptBefore.push_back(s.id());
        } else {
            changed = changed.united(inkBounds(s.bounds(), s.width()));
        }
    }
    for (const Stroke& s : next) {
        if (before.count(s.id())) {
            keptAfter.push_back(s.id());
        } else {
            changed = changed.united(inkBounds(s.bounds(), s.width()));
        }
    }
    const bool pending = painted_ != strokes_.size();
    strokes_ = std::move(next);
    if (keptBefore != keptAfter || pending ||
        changed.width() * changed.height() > 0.5 * size_.width() * size_.height()) {
        invalidateAll();
        markDirty(QRegion(rect()));
        return;
    }
    painted_ = strokes_.size();
    invalidate(changed);
}

void InkLayer::erase(std::vector<Stroke> next, const QRectF& area) {
    // Only the erased area of the layer is painted again, from the new list; outside it the old
    // and new lists look the same. Appends not yet painted into the layer force a full rebuild.
    if (painted_ != strokes_.size()) invalidateAll();
    strokes_ = std::move(next);
    painted_ = strokes_.size();
    invalidate(area);
}

void InkLayer::invalidateAll() {
    valid_ = false;
    dirty_ = QRegion();
}

void InkLayer::invalidate(const QRectF& area) {
    if (valid_) dirty_ = boundedArea(dirty_ + area.toAlignedRect().intersected(rect()));
    markDirty(area);
}

// ---- look ------------------------------------------------------------------------------------

QColor InkLayer::wash() const {
    return look_ == InkLook::translucent ? QColor::fromRgbF(0, 0, 0, float(washAlpha))
                                         : QColor(Qt::transparent);
}

void InkLayer::setLook(InkLook look) {
    if (look == look_) return;
    look_ = look;
    // Every pixel of the layer may change; layers kept for undo are in the old look.
    kept_.clear();
    invalidateAll();
    markDirty(QRegion(rect()));
}

// ---- painting --------------------------------------------------------------------------------

void InkLayer::paint(const QRect& area) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, wash());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF areaF(area);
    for (const Stroke& s : strokes_) {
        const QRectF ink = inkBounds(s.bounds(), s.width());
        if (!ink.intersects(areaF)) continue;
        // A long stroke that only crosses the area is drawn from the pieces that reach it.
        const bool whole = areaF.contains(ink) || endsWhereItStarts(s.points());
        renderStroke(p, s, look_, whole ? nullptr : &areaF);
    }
}

QRegion InkLayer::bringUpToDate() {
    // A layer about to be painted whole gets a new image rather than a copy of one it shares
    // with a kept layer.
    if (!fits(image_) || (!valid_ && !image_.isDetached())) {
        image_ =
            QImage((QSizeF(size_) * pixelRatio_).toSize(), QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(pixelRatio_);
        valid_ = false;
    }
    if (!valid_) {
        paint(rect());
        valid_ = true;
        dirty_ = QRegion();
        painted_ = strokes_.size();
        return QRegion(rect());
    }
    // The dirty areas are painted from the whole list, appends included; the appends are then
    // added everywhere else only, or a stroke appended after an undo that has not been painted
    // yet would be painted twice (a translucent one visibly darker).
    const QRegion repainted = std::exchange(dirty_, QRegion());
    for (const QRect& r : repainted)
        paint(r);
    if (painted_ < strokes_.size()) {
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        if (!repainted.isEmpty()) p.setClipRegion(QRegion(rect()).subtracted(repainted));
        for (std::size_t i = painted_; i < strokes_.size(); ++i)
            renderStroke(p, strokes_[i], look_);
        painted_ = strokes_.size();
    }
    return repainted;
}

}  // namespace sv
