#pragma once

// The roles of a row type: each role's name and value together, so that the names the screens
// read and the values a row gives them cannot drift apart.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/list_model.h"

namespace orilo::ui {

// A field's value as the screens read it: text as strings, floats as reals.
inline QVariant role_value(const std::string& value) {
    return QString::fromStdString(value);
}
inline QVariant role_value(bool value) {
    return value;
}
inline QVariant role_value(std::int32_t value) {
    return value;
}
inline QVariant role_value(float value) {
    return static_cast<double>(value);
}
inline QVariant role_value(double value) {
    return value;
}

template <typename Row>
class RowRoles {
  public:
    // A role whose value is a child list model kept for the row (blocks, lines, counts).
    struct Child {
        // A new child model of the row's list, owned by parent.
        std::function<ListModel*(const Row&, QObject* parent)> make;
        // Brings a row's child model from the old row's list to the new row's, in place.
        std::function<void(ListModel&, const Row& old, const Row& fresh)> sync;
    };
    struct Role {
        QByteArray name;
        std::function<QVariant(const Row&)> value;  // empty for a child role
        Child child = {};
        // Whether two rows give this role the same value, told without making it; may be empty.
        std::function<bool(const Row&, const Row&)> same = {};
    };

    RowRoles(std::initializer_list<Role> roles) : roles_(roles) {
        for (const Role& role : roles_) {
            names_.append(role.name);
            if (!role.value)
                child_roles_.push_back(static_cast<std::size_t>(names_.size() - 1));
        }
    }

    const QList<QByteArray>& names() const { return names_; }
    int index_of(std::string_view name) const {
        return static_cast<int>(names_.indexOf(QByteArray(name.data(), qsizetype(name.size()))));
    }

    // The child roles, in role order.
    std::size_t child_count() const { return child_roles_.size(); }
    const Child& child(std::size_t k) const { return roles_[child_roles_[k]].child; }

    // New child models for a row, owned by parent.
    std::vector<ListModel*> make_children(const Row& row, QObject* parent) const {
        std::vector<ListModel*> children;
        children.reserve(child_roles_.size());
        for (std::size_t k = 0; k < child_roles_.size(); ++k)
            children.push_back(child(k).make(row, parent));
        return children;
    }

    // The row's values in role order; children holds its child models in child-role order.
    ListModel::Row values(const Row& row, const std::vector<ListModel*>& children = {}) const {
        ListModel::Row out;
        out.reserve(roles_.size());
        std::size_t k = 0;
        for (const Role& role : roles_)
            out.append(role.value ? role.value(row)
                                  : QVariant::fromValue<QObject*>(children.at(k++)));
        return out;
    }

    // The fresh row's values where they may differ from the old row's, the old values
    // (old_values) elsewhere: a long text that did not change is not made again. columns
    // gets the indexes of the values made again.
    ListModel::Row values_after(const Row& old, const Row& fresh, const ListModel::Row& old_values,
                                QList<qsizetype>& columns) const {
        ListModel::Row out = old_values;
        for (std::size_t i = 0; i < roles_.size(); ++i) {
            const Role& role = roles_[i];
            if (!role.value || (role.same && role.same(old, fresh)))
                continue;
            out[static_cast<qsizetype>(i)] = role.value(fresh);
            columns.append(static_cast<qsizetype>(i));
        }
        return out;
    }

  private:
    std::vector<Role> roles_;
    QList<QByteArray> names_;
    std::vector<std::size_t> child_roles_;
};

// A role that shows one field of the row as it is.
template <typename Row, typename T>
typename RowRoles<Row>::Role field(const char* name, T Row::*member) {
    return {name,
            [member](const Row& row) { return role_value(row.*member); },
            {},
            [member](const Row& a, const Row& b) { return a.*member == b.*member; }};
}

// A role that shows a list field of the row as a child model with roles of its own, kept in
// sync: the elements the same at both ends stay, those between are set in place, and the
// extra ones are added or removed after them. same(old, i, fresh, j) may tell cheaply that
// old element i is fresh element j; otherwise elements are compared.
template <typename Row, typename List, typename Element, typename Same>
typename RowRoles<Row>::Role child(const char* name, List Row::*member,
                                   const RowRoles<Element>& roles, Same same) {
    typename RowRoles<Row>::Child kept;
    kept.make = [member, &roles](const Row& row, QObject* parent) {
        QList<ListModel::Row> rows;
        for (const Element& element : row.*member)
            rows.append(roles.values(element));
        auto* model = new ListModel(roles.names(), std::move(rows), parent);
        return model;
    };
    kept.sync = [member, &roles, same](ListModel& model, const Row& old_row, const Row& new_row) {
        const List& old = old_row.*member;
        const List& fresh = new_row.*member;
        const auto equal = [&](std::size_t i, std::size_t j) {
            return same(old, i, fresh, j) || old[i] == fresh[j];
        };
        const std::size_t common = std::min<std::size_t>(old.size(), fresh.size());
        std::size_t head = 0;
        while (head < common && equal(head, head))
            ++head;
        // Elements coming or going before the same ones at the end (blocks coming in above
        // the end of an answer) leave those where they are.
        std::size_t tail = 0;
        while (head + tail < common && equal(old.size() - 1 - tail, fresh.size() - 1 - tail))
            ++tail;
        const std::size_t old_end = old.size() - tail;
        const std::size_t fresh_end = fresh.size() - tail;
        const std::size_t set_end = std::min(old_end, fresh_end);
        for (std::size_t i = head; i < set_end; ++i) {
            if (!equal(i, i))
                model.set(static_cast<int>(i), roles.values(fresh[i]));
        }
        if (old_end > set_end)
            model.remove(static_cast<int>(set_end), static_cast<int>(old_end - set_end));
        if (fresh_end > set_end) {
            QList<ListModel::Row> added;
            for (std::size_t i = set_end; i < fresh_end; ++i)
                added.append(roles.values(fresh[i]));
            model.insert(static_cast<int>(set_end), std::move(added));
        }
    };
    return {name, {}, std::move(kept)};
}

template <typename Row, typename List, typename Element>
typename RowRoles<Row>::Role child(const char* name, List Row::*member,
                                   const RowRoles<Element>& roles) {
    return child(name, member, roles,
                 [](const List&, std::size_t, const List&, std::size_t) { return false; });
}

}  // namespace orilo::ui
