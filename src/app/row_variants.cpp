/*
 * Builds the tables that turn plain row structs into named roles for list models, and a few filled
 * models on top of them. Each table is a function-local static, made on the first call and
 * returned by reference, so callers share one per row type. Rows that hold lists refer to the
 * tables of their elements: item_roles() uses block_roles() and line_roles(), lane_roles() uses
 * int_roles(). The model functions at the end pass such a table and the given values to
 * ui::replaced_model.
 */
#include "app/row_variants.h"

#include "ui/kept_row_model.h"

namespace orilo::app {

using ui::child;
using ui::field;

// Reads the bytes as UTF-8; an empty string gives an empty QString.
QString qstr(const std::string& text) {
    return QString::fromStdString(text);
}

// The quoted role name and the member pointer are independent: renaming a member leaves the role
// name as it was, while changing the string changes the name that readers of the model must use.
const ui::RowRoles<view::ConversationRow>& conversation_roles() {
    using R = view::ConversationRow;
    static const ui::RowRoles<R> roles{
        field("column", &R::column),
        field("count", &R::count),
        field("expanded", &R::expanded),
        field("fresh", &R::fresh),
        field("id", &R::id),
        field("kind", &R::kind),
        field("leaving", &R::leaving),
        field("locked", &R::locked),
        field("member_count", &R::member_count),
        field("running", &R::running),
        field("selected", &R::selected),
        field("title", &R::title),
    };
    return roles;
}

// The card's place, y and height, travels as ordinary roles beside its content, so layout and text
// reach the model in the same row.
const ui::RowRoles<view::CardRow>& card_roles() {
    using R = view::CardRow;
    static const ui::RowRoles<R> roles{
        field("column", &R::column),
        field("description", &R::description),
        field("editing", &R::editing),
        field("folder", &R::folder),
        field("fresh", &R::fresh),
        field("height", &R::height),
        field("id", &R::id),
        field("just_moved", &R::just_moved),
        field("leaving", &R::leaving),
        field("project", &R::project),
        field("project_id", &R::project_id),
        field("running", &R::running),
        field("title", &R::title),
        field("y", &R::y),
    };
    return roles;
}

const ui::RowRoles<markdown::DisplayBlock>& block_roles() {
    using R = markdown::DisplayBlock;
    static const ui::RowRoles<R> roles{
        field("kind", &R::kind),
        field("language", &R::language),
        field("styled", &R::styled),
        field("text", &R::text),
        // Only a Pending block has one: {size, lines}.
        {"pending",
         [](const R& block) {
             // An invalid QVariant, not a map of zeros, lets a reader tell a block without pending
             // data from a pending one of size 0.
             if (block.kind != R::Pending)
                 return QVariant();
             // Both numbers travel as one value: a pending_size of 120 with pending_lines of 3
             // gives {size: 120, lines: 3}.
             return QVariant(QVariantMap{{QStringLiteral("size"), block.pending_size},
                                         {QStringLiteral("lines"), block.pending_lines}});
         },
         {},
         [](const R& a, const R& b) {
             // Compares the source numbers directly, so no maps are built just to find out whether
             // the value differs.
             return a.pending_size == b.pending_size && a.pending_lines == b.pending_lines;
         }},
        field("level", &R::level),
        field("is_list", &R::is_list),
    };
    return roles;
}

const ui::RowRoles<view::PreviewLine>& line_roles() {
    using R = view::PreviewLine;
    static const ui::RowRoles<R> roles{field("kind", &R::kind), field("text", &R::text)};
    return roles;
}

const ui::RowRoles<view::ItemRow>& item_roles() {
    using R = view::ItemRow;
    // A block that is the very same object in both lists is known to be unchanged.
    static const auto same_block = [](const markdown::DisplayBlocks& old, std::size_t i,
                                      const markdown::DisplayBlocks& fresh, std::size_t j) {
        // The bounds come first, so a position that exists in only one list counts as not the same
        // and block() is not asked for it. With 3 old and 4 fresh blocks, the pair (3, 3) gives
        // false because old ends at index 2.
        return i < old.size() && j < fresh.size() && old.block(i) == fresh.block(j);
    };
    // The element tables are fetched while this static is being initialised, so they are complete
    // before this one refers to them and are destroyed after it at exit.
    static const ui::RowRoles<R> roles{
        child("blocks", &R::blocks, block_roles(), same_block),
        field("call_id", &R::call_id),
        field("kind", &R::kind),
        child("lines", &R::lines, line_roles()),
        field("output", &R::output),
        field("request_id", &R::request_id),
        field("status", &R::status),
        field("streaming", &R::streaming),
        field("target", &R::target),
        field("text", &R::text),
        field("time", &R::time),
        field("tool", &R::tool),
    };
    return roles;
}

const ui::RowRoles<view::UsageRow>& usage_roles() {
    using R = view::UsageRow;
    static const ui::RowRoles<R> roles{
        field("active", &R::active), field("left", &R::left),   field("percent", &R::percent),
        field("resets", &R::resets), field("title", &R::title), field("used", &R::used),
    };
    return roles;
}

// A bare integer has no member to point at, so its single role returns the element itself.
const ui::RowRoles<std::int32_t>& int_roles() {
    static const ui::RowRoles<std::int32_t> roles{
        {"value", [](const std::int32_t& value) { return QVariant(value); }}};
    return roles;
}

const ui::RowRoles<view::LaneRow>& lane_roles() {
    using R = view::LaneRow;
    static const ui::RowRoles<R> roles{
        field("adding", &R::adding), child("counts", &R::counts, int_roles()),
        field("height", &R::height), field("id", &R::id),
        field("name", &R::name),     field("y", &R::y),
    };
    return roles;
}

const ui::RowRoles<view::ProjectFilterEntry>& project_filter_roles() {
    using R = view::ProjectFilterEntry;
    static const ui::RowRoles<R> roles{field("id", &R::id), field("name", &R::name)};
    return roles;
}

const ui::RowRoles<view::RecentFolderRow>& recent_folder_roles() {
    using R = view::RecentFolderRow;
    static const ui::RowRoles<R> roles{field("path", &R::path), field("title", &R::title)};
    return roles;
}

const ui::RowRoles<i18n::LanguageOption>& language_roles() {
    using R = i18n::LanguageOption;
    static const ui::RowRoles<R> roles{field("code", &R::code), field("label", &R::label)};
    return roles;
}

// call_id has no role, so readers of the list see only the job's id and label.
const ui::RowRoles<RunningJob>& running_command_roles() {
    static const ui::RowRoles<RunningJob> roles{field("job_id", &RunningJob::job_id),
                                                field("label", &RunningJob::label)};
    return roles;
}

// Copies the array into a vector, the form the other model functions pass on. The order is kept:
// {2, 0, 5, 1} becomes four rows with the values 2, 0, 5 and 1.
ui::ListModel* int_model(const std::array<std::int32_t, 4>& values) {
    return ui::replaced_model(int_roles(), std::vector<std::int32_t>(values.begin(), values.end()));
}

// Makes a new model per call, unlike the cards and lanes, which refresh_board() syncs into models
// it keeps.
ui::ListModel* project_filter_model(const std::vector<view::ProjectFilterEntry>& entries) {
    return ui::replaced_model(project_filter_roles(), entries);
}

ui::ListModel* recent_folder_model(const std::vector<view::RecentFolderRow>& rows) {
    return ui::replaced_model(recent_folder_roles(), rows);
}

ui::ListModel* language_model(const std::vector<i18n::LanguageOption>& options) {
    return ui::replaced_model(language_roles(), options);
}

ui::ListModel* running_command_model(const std::vector<RunningJob>& jobs) {
    return ui::replaced_model(running_command_roles(), jobs);
}

}  // namespace orilo::app
