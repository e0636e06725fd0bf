#pragma once

// The rows of the core as rows of the screens' list models: one value per role, in the
// order of the row's fields.

#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <string>

#include "i18n/language_menu.h"
#include "ui/list_model.h"
#include "view/board_rows.h"
#include "view/recent_folder_row.h"
#include "view/sidebar_rows.h"

namespace orilo::app {

QString qstr(const std::string& text);

QList<QByteArray> conversation_roles();
QVariantList to_variants(const view::ConversationRow& row);

QList<QByteArray> item_roles();

QList<QByteArray> card_roles();
QVariantList to_variants(const view::CardRow& row);

// New models, parented to nothing (the window adopts them).
ui::ListModel* lane_model(const std::vector<view::LaneRow>& lanes);
ui::ListModel* int_model(const std::array<std::int32_t, 4>& values);
ui::ListModel* project_filter_model(const std::vector<view::ProjectFilterEntry>& entries);
ui::ListModel* recent_folder_model(const std::vector<view::RecentFolderRow>& rows);
ui::ListModel* language_model(const std::vector<i18n::LanguageOption>& options);

struct JobRow {
    std::string job_id;
    std::string label;
};
ui::ListModel* running_command_model(const std::vector<JobRow>& jobs);

}  // namespace orilo::app
