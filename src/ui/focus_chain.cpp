#include "ui/focus_chain.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace orilo::ui {

namespace {

// The `Accessible` attached object of an item: Qt makes it a child of the item.
QObject* accessible_attached(const QQuickItem* item) {
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

bool is_text_input(const QQuickItem* item) {
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// A button to assistive technology: what a user presses, a link included.
bool is_button(const QQuickItem* item) {
    QObject* attached = accessible_attached(item);
    if (!attached || attached->property("ignored").toBool())
        return false;
    const int role = attached->property("role").toInt();
    return role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::Link;
}

// A control of the chain: shown, enabled, and a button, an input the user types into, or an
// item that takes the focus on Tab.
bool takes_tab(const QQuickItem* item) {
    return item->isVisible() && item->isEnabled() &&
           (item->activeFocusOnTab() || is_button(item) ||
            (is_text_input(item) && !item->property("readOnly").toBool()));
}

// The numbers an item is read by among its siblings in a scrolled view.
QList<double> reading_key(const QQuickItem* item) {
    QVariant order;
    if (item->metaObject()->indexOfMethod("reading_order()") >= 0)
        QMetaObject::invokeMethod(const_cast<QQuickItem*>(item), "reading_order",
                                  Q_RETURN_ARG(QVariant, order));
    if (order.metaType() == QMetaType::fromType<QJSValue>())
        order = order.value<QJSValue>().toVariant();
    QList<double> key;
    if (order.isValid()) {
        const QVariantList numbers = order.toList();
        for (const QVariant& number : numbers)
            key.append(number.toDouble());
    }
    if (key.isEmpty())
        key = {item->y(), item->x()};
    return key;
}

bool is_view_content(const QQuickItem* item) {
    const QQuickItem* parent = item->parentItem();
    return parent && parent->inherits("QQuickFlickable") &&
           parent->property("contentItem").value<QQuickItem*>() == item;
}

// The chain under item in reading order, with anchor (where the focus is now) at its place
// even when it is no control itself. Popups have their own chain: skip_popups leaves them out.
void collect(QQuickItem* item, QQuickItem* anchor, bool skip_popups, QList<QQuickItem*>& out) {
    if (item != anchor && (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0))
        return;
    if (skip_popups && item->inherits("QQuickOverlay"))
        return;
    if (item == anchor || takes_tab(item))
        out.append(item);
    QList<QQuickItem*> children = item->childItems();
    const bool ordered = std::any_of(children.begin(), children.end(), [](QQuickItem* child) {
        return child->metaObject()->indexOfMethod("reading_order()") >= 0;
    });
    if (ordered || is_view_content(item)) {
        QList<std::pair<QList<double>, QQuickItem*>> keyed;
        keyed.reserve(children.size());
        for (QQuickItem* child : children)
            keyed.append({reading_key(child), child});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 0; i < keyed.size(); ++i)
            children[i] = keyed[i].second;
    }
    for (QQuickItem* child : children)
        collect(child, anchor, skip_popups, out);
}

// The popup the item is in, or the item that keeps the keyboard like one (a popover drawn in
// the page, with a `keyboard_scope` property that is true); null for the window's own chain.
QQuickItem* scope_of(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (at->inherits("QQuickPopupItem") || at->property("keyboard_scope").toBool())
            return at;
    return nullptr;
}

bool is_within(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

// The topmost open modal popup's item, or null.
QQuickItem* modal_popup_item(QQuickWindow* window) {
    QQuickItem* top = nullptr;
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* popup_item : child->childItems()) {
            QObject* popup = popup_item->parent();
            if (popup_item->isVisible() && popup && popup->property("modal").toBool() &&
                (!top || popup_item->z() >= top->z()))
                top = popup_item;
        }
    }
    return top;
}

// Scrolls every view the item is in so that it is seen (through the view's own
// `keyboard_scroll(y)` where it has one); an item taller than a view is left where it is while
// part of it is seen.
void bring_into_view(QQuickItem* item) {
    constexpr double margin = 8;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto* content = view->property("contentItem").value<QQuickItem*>();
        if (!content)
            continue;
        const QRectF at = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double top = view->property("contentY").toDouble();
        const double height = view->height();
        double wanted = top;
        if (at.height() + 2 * margin > height) {
            if (at.bottom() <= top || at.top() >= top + height)
                wanted = at.top() - margin;
        } else if (at.top() - margin < top) {
            wanted = at.top() - margin;
        } else if (at.bottom() + margin > top + height) {
            wanted = at.bottom() + margin - height;
        }
        const double origin = view->property("originY").toDouble();
        const double room = std::max(0.0, view->property("contentHeight").toDouble() - height);
        wanted = std::clamp(wanted, origin, origin + room);
        if (wanted == top)
            continue;
        // A view that keeps itself at its end is told, so it stops following it.
        if (view->metaObject()->indexOfMethod("keyboard_scroll(QVariant)") >= 0)
            QMetaObject::invokeMethod(view, "keyboard_scroll", Q_ARG(QVariant, wanted));
        else
            view->setProperty("contentY", wanted);
    }
}

}  // namespace

FocusChain::~FocusChain() {
    if (window_)
        window_->removeEventFilter(this);
}

void FocusChain::set_window(QQuickWindow* window) {
    if (window == window_)
        return;
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
    }
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
        connect(window_, &QQuickWindow::activeFocusItemChanged, this, &FocusChain::focus_changed);
        // The mark follows its control as the window draws: scrolling, layouts, animations.
        connect(window_, &QQuickWindow::afterAnimating, this, &FocusChain::update_rect);
    }
    set_item(nullptr);
    emit window_changed();
}

bool FocusChain::marked() const {
    return item_ && !is_text_input(item_);
}

bool FocusChain::move(bool forward) {
    if (!window_)
        return false;
    QQuickItem* root = window_->contentItem();
    QQuickItem* focus = window_->activeFocusItem();
    if (!focus || focus == root)
        focus = resume_ && resume_->window() == window_ && !scope_of(resume_) ? resume_.data()
                                                                              : nullptr;
    QQuickItem* scope = scope_of(focus);
    if (!scope)
        scope = modal_popup_item(window_);
    if (!scope)
        scope = root;

    QList<QQuickItem*> chain;
    collect(scope, focus, scope == root, chain);
    const int at = focus ? int(chain.indexOf(focus)) : -1;
    const bool anchor_only = at >= 0 && !takes_tab(focus);
    const int count = int(chain.size());
    if (count - (anchor_only ? 1 : 0) <= 0)
        return false;
    int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    if (next == at)
        return true;
    if (anchor_only && chain[next] == focus)
        next = (next + (forward ? 1 : count - 1)) % count;
    QQuickItem* target = chain[next];

    // Set first: the focus change below asks whether the keyboard made it.
    set_item(target);
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (window_->activeFocusItem() != target) {
        set_item(nullptr);
        return true;
    }
    if (scope == root)
        resume_ = target;
    bring_into_view(target);
    update_rect();
    return true;
}

bool FocusChain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    if (type == QEvent::KeyRelease) {
        if (code != eaten_release_)
            return false;
        if (!key->isAutoRepeat())
            eaten_release_ = 0;
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = code == Qt::Key_Tab || code == Qt::Key_Backtab;
    if (tab && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        move(code == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    }
    const bool press_key = code == Qt::Key_Space || code == Qt::Key_Return || code == Qt::Key_Enter;
    if (!press_key || modifiers != Qt::NoModifier)
        return false;
    QQuickItem* focus = window_->activeFocusItem();
    if (!focus || is_text_input(focus) || !is_button(focus) || !takes_tab(focus))
        return false;
    eaten_release_ = code;
    if (key->isAutoRepeat())
        return true;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focus);
    if (QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr)
        actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

void FocusChain::set_item(QQuickItem* item) {
    if (item == item_)
        return;
    item_ = item;
    emit item_changed();
    update_rect();
}

void FocusChain::focus_changed() {
    if (!window_)
        return;
    QQuickItem* now = window_->activeFocusItem();
    QQuickItem* scope = now ? scope_of(now) : nullptr;
    if (scope && scope != scope_)
        opener_ = item_ && scope_of(item_) != scope ? item_.data() : nullptr;
    // The focus fell back out of a popup, to the window or to what held the popover.
    const bool fell_back =
        !scope && had_scope_ &&
        (!now || now == window_->contentItem() || (scope_ && is_within(scope_, now)));
    scope_ = scope;
    had_scope_ = scope != nullptr;
    // A popup opened from the keyboard gives the focus back to the control that opened it,
    // unless it put the focus somewhere itself.
    if (fell_back && opener_ && opener_->window() == window_ && takes_tab(opener_)) {
        QQuickItem* opener = opener_;
        opener_ = nullptr;
        set_item(opener);
        opener->forceActiveFocus(Qt::PopupFocusReason);
        return;
    }
    if (item_ && now != item_)
        set_item(nullptr);
}

void FocusChain::update_rect() {
    QRectF seen;
    if (item_ && item_->window() == window_ && item_->isVisible()) {
        seen = item_->mapRectToScene(QRectF(0, 0, item_->width(), item_->height()));
        for (const QQuickItem* at = item_->parentItem(); at && !seen.isEmpty();
             at = at->parentItem()) {
            if (at->clip())
                seen &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        }
    }
    if (seen.isEmpty())
        seen = QRectF();
    if (seen == rect_)
        return;
    rect_ = seen;
    emit rect_changed();
}

}  // namespace orilo::ui
