#pragma once

// The rows of the core as rows of the screens' list models: each row type's roles, every
// role's name with its value.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/running_job.h"
#include "i18n/language_menu.h"
#include "markdown/display_block.h"
#include "ui/list_model.h"
#include "ui/row_roles.h"
#include "view/board_rows.h"
#include "view/item_row.h"
#include "view/preview_lines.h"
#include "view/recent_folder_row.h"
#include "view/sidebar_rows.h"
#include "view/usage_rows.h"

namespace orilo::app {

QString qstr(const std::string& text);

const ui::RowRoles<view::ConversationRow>& conversation_roles();
const ui::RowRoles<view::CardRow>& card_roles();
const ui::RowRoles<view::ItemRow>& item_roles();
const ui::RowRoles<markdown::DisplayBlock>& block_roles();
const ui::RowRoles<view::PreviewLine>& line_roles();
const ui::RowRoles<view::UsageRow>& usage_roles();
const ui::RowRoles<view::LaneRow>& lane_roles();
const ui::RowRoles<std::int32_t>& int_roles();
const ui::RowRoles<view::ProjectFilterEntry>& project_filter_roles();
const ui::RowRoles<view::RecentFolderRow>& recent_folder_roles();
const ui::RowRoles<i18n::LanguageOption>& language_roles();
const ui::RowRoles<RunningJob>& running_command_roles();

// New models, parented to nothing (the window adopts them).
ui::ListModel* int_model(const std::array<std::int32_t, 4>& values);
ui::ListModel* project_filter_model(const std::vector<view::ProjectFilterEntry>& entries);
ui::ListModel* recent_folder_model(const std::vector<view::RecentFolderRow>& rows);
ui::ListModel* language_model(const std::vector<i18n::LanguageOption>& options);
ui::ListModel* running_command_model(const std::vector<RunningJob>& jobs);

}  // namespace orilo::app
