#include "toolbar/toolbar_model.h"

namespace sv {

std::string ToolbarModel::tip(const std::string& label, const std::string& id) const {
    const auto it = shortcuts_.find(id);
    if (it == shortcuts_.end() || it->second.empty()) return label;
    if (unavailable_.contains(id)) return label + "  (shortcut unavailable)";
    return label + "  (" + it->second + ")";
}

}  // namespace sv
