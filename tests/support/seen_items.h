#pragma once

// What a user can see of a Qt Quick window, for tests and benchmarks that look for shown items.

#include <QQuickItem>
#include <functional>

namespace orilo::testing_support {

// Whether a user can see the item: shown, and not faded out along its chain.
inline bool seen(const QQuickItem* item) {
    if (!item || !item->isVisible())
        return false;
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->opacity() <= 0)
            return false;
    }
    return true;
}

// The first seen item under root (depth first, in the order drawn) for which pick holds.
inline QQuickItem* find_seen(QQuickItem* root, const std::function<bool(QQuickItem*)>& pick) {
    if (!seen(root))
        return nullptr;
    if (pick(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = find_seen(child, pick))
            return found;
    }
    return nullptr;
}

}  // namespace orilo::testing_support
