#include "ui/focus_chain.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHash>
#include <QJSValue>
#include <QKeyEvent>
#include <QMetaProperty>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "ui/row_lists.h"

namespace orilo::ui {

namespace {

// What the chain asks of an object that depends on its type alone, looked up once a type while
// a chain is collected: looking names up costs more than the rest of a walk over thousands of
// items.
class Kinds {
  public:
    struct Kind {
        bool text_input = false;
        bool flickable = false;
        bool overlay = false;
        bool row_list = false;
        bool reading_order = false;
    };

    Kind of(const QObject* object) {
        const QMetaObject* meta = object->metaObject();
        if (const auto found = kinds_.constFind(meta); found != kinds_.cend())
            return *found;
        Kind kind;
        kind.text_input = object->inherits("QQuickTextInput") || object->inherits("QQuickTextEdit");
        kind.flickable = object->inherits("QQuickFlickable");
        kind.overlay = object->inherits("QQuickOverlay");
        if (const auto* item = qobject_cast<const QQuickItem*>(object))
            kind.row_list = is_row_list(item);
        kind.reading_order = meta->indexOfMethod("reading_order()") >= 0;
        return *kinds_.insert(meta, kind);
    }

    // Whether the object is an item's `Accessible` attached object: asked of every child of
    // every item, so by the type's address once it is known.
    bool is_accessible_attached(const QObject* object) {
        const QMetaObject* meta = object->metaObject();
        if (accessible_meta_)
            return meta == accessible_meta_;
        if (!object->inherits("QQuickAccessibleAttached"))
            return false;
        accessible_meta_ = meta;
        ignored_ = meta->property(meta->indexOfProperty("ignored"));
        role_ = meta->property(meta->indexOfProperty("role"));
        return true;
    }
    // The `Accessible` attached object's role, or -1 while it is ignored.
    int accessible_role(const QObject* attached) const {
        return ignored_.read(attached).toBool() ? -1 : role_.read(attached).toInt();
    }

  private:
    QHash<const QMetaObject*, Kind> kinds_;
    const QMetaObject* accessible_meta_ = nullptr;
    QMetaProperty ignored_;
    QMetaProperty role_;
};

// The `Accessible` attached object of an item: Qt makes it a child of the item.
QObject* accessible_attached(const QQuickItem* item, Kinds& kinds) {
    for (QObject* child : item->children())
        if (kinds.is_accessible_attached(child))
            return child;
    return nullptr;
}

bool is_text_input(const QQuickItem* item) {
    Kinds kinds;
    return kinds.of(item).text_input;
}

// An input the user types into; it shows the focus by its cursor.
bool is_typed_into(const QQuickItem* item, Kinds& kinds) {
    return kinds.of(item).text_input && !item->property("readOnly").toBool();
}

bool is_typed_into(const QQuickItem* item) {
    Kinds kinds;
    return is_typed_into(item, kinds);
}

// A button to assistive technology: what a user presses, a link included.
bool is_button(const QQuickItem* item, Kinds& kinds) {
    QObject* attached = accessible_attached(item, kinds);
    if (!attached)
        return false;
    const int role = kinds.accessible_role(attached);
    return role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::Link;
}

bool is_button(const QQuickItem* item) {
    Kinds kinds;
    return is_button(item, kinds);
}

// A control of the chain: shown, enabled, and a button, an input the user types into, or an
// item that takes the focus on Tab (a read-only line to copy is one; read-only texts that do
// not ask for Tab are reached by the pointer).
bool takes_tab(const QQuickItem* item, Kinds& kinds) {
    return item->isVisible() && item->isEnabled() &&
           (item->activeFocusOnTab() || is_button(item, kinds) || is_typed_into(item, kinds));
}

bool takes_tab(const QQuickItem* item) {
    Kinds kinds;
    return takes_tab(item, kinds);
}

// The numbers an item is read by among its siblings in a scrolled view.
QList<double> reading_key(const QQuickItem* item, Kinds& kinds) {
    QVariant order;
    if (kinds.of(item).reading_order)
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

bool is_view_content(const QQuickItem* item, Kinds& kinds) {
    const QQuickItem* parent = item->parentItem();
    return parent && kinds.of(parent).flickable &&
           parent->property("contentItem").value<QQuickItem*>() == item;
}

bool is_within(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

// Where Tab goes on from: the focused item, or the start (or end) of a row a list has just
// made on the way.
enum class AnchorKind { Focus, RowStart, RowEnd };
struct Anchor {
    QPointer<QQuickItem> item;
    AnchorKind kind = AnchorKind::Focus;
};

// A list that makes only the rows near its view, as met by collect: the range of visits of
// its subtree and the range of the chain it holds.
struct ListSpan {
    QPointer<QQuickItem> list;
    int visit_begin = 0;
    int visit_end = 0;
    int chain_begin = 0;
    int chain_end = 0;
};

struct Chain {
    QList<QQuickItem*> items;
    // The anchor sits between items[before - 1] and items[after]; when the anchor is a control
    // itself, it is items[before] and after is before + 1. -1 while the anchor is not met.
    int before = -1;
    int after = -1;
    double anchor_visit = -1;
    std::vector<ListSpan> lists;
    int visits = 0;
    Kinds kinds;
};

// The chain under item in reading order, with the anchor's place in it even when the anchor is
// no control itself. Popups have their own chain: skip_popups leaves them out.
void collect(QQuickItem* item, const Anchor& anchor, bool skip_popups, Chain& out) {
    const bool is_anchor = item == anchor.item;
    if (!(is_anchor && anchor.kind == AnchorKind::Focus) &&
        (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0))
        return;
    Kinds& kinds = out.kinds;
    const Kinds::Kind kind = kinds.of(item);
    if (skip_popups && kind.overlay)
        return;
    const int visit = out.visits++;
    const int span = kind.row_list ? int(out.lists.size()) : -1;
    if (span >= 0)
        out.lists.push_back({item, visit, visit, int(out.items.size()), int(out.items.size())});
    if (is_anchor && anchor.kind != AnchorKind::RowEnd) {
        out.anchor_visit = visit;
        out.before = out.after = int(out.items.size());
    }
    if (takes_tab(item, kinds)) {
        out.items.append(item);
        if (is_anchor && anchor.kind == AnchorKind::Focus)
            out.after = out.before + 1;
    }
    if (span >= 0)
        lay_out_rows(item);
    QList<QQuickItem*> children = item->childItems();
    const bool ordered = std::any_of(children.begin(), children.end(), [&kinds](QQuickItem* child) {
        return kinds.of(child).reading_order;
    });
    // A list's rows are read by their index: a row just made may not be in its place yet.
    const bool view_content = is_view_content(item, kinds);
    const bool rows = view_content && kinds.of(item->parentItem()).row_list;
    if (ordered || view_content) {
        double first_row_y = std::numeric_limits<double>::infinity();
        for (QQuickItem* child : children)
            if (rows && row_index(child) >= 0)
                first_row_y = std::min(first_row_y, child->y());
        QList<std::pair<QList<double>, QQuickItem*>> keyed;
        keyed.reserve(children.size());
        for (QQuickItem* child : children) {
            const int index = rows ? row_index(child) : -1;
            if (!rows)
                keyed.append({reading_key(child, kinds), child});
            else if (index >= 0)
                keyed.append({{1, double(index)}, child});
            else
                keyed.append({{child->y() < first_row_y ? 0.0 : 2.0, child->y()}, child});
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 0; i < keyed.size(); ++i)
            children[i] = keyed[i].second;
    }
    for (QQuickItem* child : children)
        collect(child, anchor, skip_popups, out);
    if (is_anchor && anchor.kind == AnchorKind::RowEnd) {
        out.anchor_visit = out.visits - 0.5;
        out.before = out.after = int(out.items.size());
    }
    if (span >= 0) {
        out.lists[span].visit_end = out.visits;
        out.lists[span].chain_end = int(out.items.size());
    }
}

// Where the anchor stands among the rows of a list: a row's index, between rows (a row reached
// on the way), or before or after all of them (infinite).
double anchor_place(const Chain& chain, const Anchor& anchor, const ListSpan& span) {
    constexpr double infinite = std::numeric_limits<double>::infinity();
    if (chain.anchor_visit <= span.visit_begin)
        return -infinite;
    if (chain.anchor_visit >= span.visit_end)
        return infinite;
    QQuickItem* row = nullptr;
    const int place = row_place(span.list, anchor.item, &row);
    if (row && row == anchor.item && anchor.kind == AnchorKind::RowStart)
        return place - 0.5;
    if (row && row == anchor.item && anchor.kind == AnchorKind::RowEnd)
        return place + 0.5;
    return place;
}

double item_place(const Chain& chain, int index, const ListSpan& span) {
    constexpr double infinite = std::numeric_limits<double>::infinity();
    if (index < span.chain_begin)
        return -infinite;
    if (index >= span.chain_end)
        return infinite;
    return row_place(span.list, chain.items[index]);
}

// A row to make before Tab may go on: the first row not made between the anchor and the
// control Tab would reach. `late`: on the part of the way that comes round past the end.
struct RowToMake {
    const ListSpan* span = nullptr;
    int row = -1;
    bool late = false;
};

// Whether a comes before b on the way.
bool comes_first(const RowToMake& a, const RowToMake& b, bool forward) {
    if (a.late != b.late)
        return !a.late;
    if (is_within(b.span->list, a.span->list) && b.span->list != a.span->list) {
        const int holder = row_place(a.span->list, b.span->list);
        return forward ? a.row < holder : a.row > holder;
    }
    if (is_within(a.span->list, b.span->list) && b.span->list != a.span->list) {
        const int holder = row_place(b.span->list, a.span->list);
        return forward ? holder < b.row : holder > b.row;
    }
    return forward ? a.span->visit_begin < b.span->visit_begin
                   : a.span->visit_begin > b.span->visit_begin;
}

// The popup the item is in, or the item that keeps the keyboard like one (a popover drawn in
// the page, with a `keyboard_scope` property that is true); null for the window's own chain.
QQuickItem* scope_of(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (at->inherits("QQuickPopupItem") || at->property("keyboard_scope").toBool())
            return at;
    return nullptr;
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

// The first control under scope in reading order, or null.
QQuickItem* first_control(QQuickItem* scope, bool skip_popups) {
    Chain chain;
    collect(scope, Anchor{}, skip_popups, chain);
    return chain.items.isEmpty() ? nullptr : chain.items.first();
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
    return item_ && !is_typed_into(item_);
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
    QPointer<QQuickItem> scope_guard = scope;

    // A list makes only the rows near its view: while the way to the next control passes rows
    // it has not made, the first of them is made and the way goes on from there.
    Anchor anchor{focus, AnchorKind::Focus};
    Chain chain;
    int next = -1;
    for (int round = 0; round < 1000 && scope_guard; ++round) {
        chain = Chain();
        collect(scope, anchor, scope == root, chain);
        const int count = int(chain.items.size());
        const bool met = chain.before >= 0;
        next = -1;
        bool late = true;
        if (count > 0) {
            if (forward) {
                next = met ? chain.after % count : 0;
                late = met && chain.after >= count;
            } else {
                next = met ? (chain.before + count - 1) % count : count - 1;
                late = met && chain.before == 0;
            }
        }
        RowToMake best;
        for (const ListSpan& span : chain.lists) {
            if (!span.list)
                continue;
            QQuickItem* list = span.list;
            const int rows = row_count(list);
            const auto made = [list](int row) { return row_made(list, row); };
            const double from = met ? anchor_place(chain, anchor, span)
                                    : (forward ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity());
            const double to = next < 0 ? from : item_place(chain, next, span);
            const double end = forward ? std::numeric_limits<double>::infinity()
                                       : -std::numeric_limits<double>::infinity();
            RowToMake found{&span, first_row_to_make(from, late ? end : to, rows, forward, made),
                            false};
            if (found.row < 0 && late) {
                found.row = first_row_to_make(-end, to, rows, forward, made);
                found.late = true;
            }
            if (found.row >= 0 && (!best.span || comes_first(found, best, forward)))
                best = found;
        }
        if (!best.span)
            break;
        QQuickItem* row = make_row(best.span->list, best.row);
        if (!row)
            break;
        anchor = {row, forward ? AnchorKind::RowStart : AnchorKind::RowEnd};
    }
    if (next < 0)
        return false;
    QQuickItem* target = chain.items[next];
    if (target == window_->activeFocusItem())
        return true;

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

bool FocusChain::focus_first() {
    if (!window_)
        return false;
    QQuickItem* root = window_->contentItem();
    QQuickItem* focus = window_->activeFocusItem();
    if (focus && focus != root && focus->isVisible() && focus->isEnabled())
        return false;
    QQuickItem* first = first_control(root, true);
    if (!first)
        return false;
    first->forceActiveFocus(Qt::OtherFocusReason);
    resume_ = first;
    return window_->activeFocusItem() == first;
}

bool FocusChain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::Wheel)
        keyboard_led_ = false;
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    if (type == QEvent::KeyPress)
        keyboard_led_ = true;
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
    if (scope && scope != scope_) {
        opener_ = item_ && scope_of(item_) != scope ? item_.data() : nullptr;
        // A popup that took the focus itself gives it to its first control once laid out.
        if (!takes_tab(now)) {
            QMetaObject::invokeMethod(
                this,
                [this, scope = QPointer<QQuickItem>(scope), mark = bool(opener_)] {
                    enter_scope(scope, mark);
                },
                Qt::QueuedConnection);
        }
    }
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
    // While the keyboard leads, a control that a key's action put the focus on is marked as
    // one that Tab reached; after the pointer, none is.
    if (now != item_)
        set_item(keyboard_led_ && now && takes_tab(now) ? now : nullptr);
}

void FocusChain::enter_scope(QQuickItem* scope, bool mark) {
    QQuickItem* focus = window_ ? window_->activeFocusItem() : nullptr;
    if (!scope || !focus || scope_of(focus) != scope || takes_tab(focus))
        return;
    QQuickItem* first = first_control(scope, false);
    if (!first)
        return;
    // Marked only when the keyboard opened it.
    if (mark)
        set_item(first);
    first->forceActiveFocus(Qt::PopupFocusReason);
    if (mark && window_->activeFocusItem() != first)
        set_item(nullptr);
    else if (mark)
        bring_into_view(first);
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
