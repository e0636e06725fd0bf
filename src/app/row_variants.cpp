#include "app/row_variants.h"

namespace orilo::app {

QString qstr(const std::string& text) {
    return QString::fromStdString(text);
}

QList<QByteArray> conversation_roles() {
    return {"column",  "count",  "expanded",     "fresh",   "id",       "kind",
            "leaving", "locked", "member_count", "running", "selected", "title"};
}

QVariantList to_variants(const view::ConversationRow& r) {
    return {r.column,  r.count,  r.expanded,     r.fresh,   qstr(r.id), r.kind,
            r.leaving, r.locked, r.member_count, r.running, r.selected, qstr(r.title)};
}

QList<QByteArray> item_roles() {
    return {"blocks",    "call_id", "kind", "lines", "output", "status",
            "streaming", "target",  "text", "time",  "tool"};
}

QList<QByteArray> card_roles() {
    return {"column",     "description", "editing", "folder",     "fresh",   "height", "id",
            "just_moved", "leaving",     "project", "project_id", "running", "title",  "y"};
}

QVariantList to_variants(const view::CardRow& r) {
    return {r.column,
            qstr(r.description),
            r.editing,
            qstr(r.folder),
            r.fresh,
            static_cast<double>(r.height),
            qstr(r.id),
            r.just_moved,
            r.leaving,
            qstr(r.project),
            qstr(r.project_id),
            r.running,
            qstr(r.title),
            static_cast<double>(r.y)};
}

ui::ListModel* int_model(const std::array<std::int32_t, 4>& values) {
    QList<ui::ListModel::Row> rows;
    for (std::int32_t v : values)
        rows.append(QVariantList{v});
    return new ui::ListModel({"value"}, std::move(rows));
}

ui::ListModel* lane_model(const std::vector<view::LaneRow>& lanes) {
    auto* model = new ui::ListModel({"adding", "counts", "height", "id", "name", "y"});
    QList<ui::ListModel::Row> rows;
    for (const view::LaneRow& lane : lanes) {
        ui::ListModel* counts = int_model(lane.counts);
        counts->setParent(model);
        rows.append(QVariantList{lane.adding, QVariant::fromValue<QObject*>(counts),
                                 static_cast<double>(lane.height), qstr(lane.id), qstr(lane.name),
                                 static_cast<double>(lane.y)});
    }
    model->reset(std::move(rows));
    return model;
}

ui::ListModel* project_filter_model(const std::vector<view::ProjectFilterEntry>& entries) {
    QList<ui::ListModel::Row> rows;
    for (const auto& e : entries)
        rows.append(QVariantList{qstr(e.id), qstr(e.name)});
    return new ui::ListModel({"id", "name"}, std::move(rows));
}

ui::ListModel* recent_folder_model(const std::vector<view::RecentFolderRow>& folders) {
    QList<ui::ListModel::Row> rows;
    for (const auto& f : folders)
        rows.append(QVariantList{qstr(f.path), qstr(f.title)});
    return new ui::ListModel({"path", "title"}, std::move(rows));
}

ui::ListModel* language_model(const std::vector<i18n::LanguageOption>& options) {
    QList<ui::ListModel::Row> rows;
    for (const auto& o : options)
        rows.append(QVariantList{qstr(o.code), qstr(o.label)});
    return new ui::ListModel({"code", "label"}, std::move(rows));
}

ui::ListModel* running_command_model(const std::vector<JobRow>& jobs) {
    QList<ui::ListModel::Row> rows;
    for (const auto& j : jobs)
        rows.append(QVariantList{qstr(j.job_id), qstr(j.label)});
    return new ui::ListModel({"job_id", "label"}, std::move(rows));
}

}  // namespace orilo::app
