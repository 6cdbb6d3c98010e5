#include "toolbar/toolbar_model.h"

namespace sv {

std::string ToolbarModel::tip(const std::string& label, const std::string& id) const {
    const auto it = shortcuts_.find(id);
    if (it == shortcuts_.end() || it->second.empty()) return label;
    //: A toolbar tip: %1 is the button's label ("Undo"), which has a shortcut that does not work.
    if (unavailable_.contains(id))
        return tr("%1  (shortcut unavailable)").arg(QString::fromStdString(label)).toStdString();
    return label + "  (" + it->second + ")";
}

}  // namespace sv
