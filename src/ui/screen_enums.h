#pragma once

// The kinds and states that rows and MainWindow properties carry as numbers, by name for QML
// (`ItemKind.Tool`, `AccountState.SignedIn`). The values are those of the core's own types.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "client/account_state.h"
#include "markdown/display_block.h"
#include "store/records.h"
#include "store/transcript.h"
#include "view/item_row.h"
#include "view/preview_lines.h"
#include "view/sidebar_rows.h"

namespace orilo::ui {

// MainWindow.view.
namespace View {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Classic = static_cast<int>(orilo::View::Classic),
    Kanban = static_cast<int>(orilo::View::Kanban),
    Usage = 2,
};
Q_ENUM_NS(Value)
}  // namespace View

// MainWindow.account_state.
namespace AccountState {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Checking = static_cast<int>(client::AccountState::Checking),
    SignedOut = static_cast<int>(client::AccountState::SignedOut),
    WaitingForBrowser = static_cast<int>(client::AccountState::WaitingForBrowser),
    AccountProblem = static_cast<int>(client::AccountState::AccountProblem),
    SignedIn = static_cast<int>(client::AccountState::SignedIn),
};
Q_ENUM_NS(Value)
}  // namespace AccountState

// MainWindow.selected_column, CardRow.column, ConversationRow.column, move_card.
namespace BoardColumn {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Todo = static_cast<int>(orilo::Column::Todo),
    InProgress = static_cast<int>(orilo::Column::InProgress),
    InReview = static_cast<int>(orilo::Column::InReview),
    Done = static_cast<int>(orilo::Column::Done),
};
Q_ENUM_NS(Value)
}  // namespace BoardColumn

// MainWindow.selected_mode, set_mode.
namespace Mode {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Ask = static_cast<int>(orilo::Mode::Ask),
    Edits = static_cast<int>(orilo::Mode::Edits),
    Auto = static_cast<int>(orilo::Mode::Auto),
};
Q_ENUM_NS(Value)
}  // namespace Mode

// ItemRow.kind.
namespace ItemKind {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    User = view::ItemRow::User,
    Assistant = view::ItemRow::Assistant,
    Thinking = view::ItemRow::Thinking,
    Tool = view::ItemRow::Tool,
    Approval = view::ItemRow::Approval,
    Notice = view::ItemRow::Notice,
};
Q_ENUM_NS(Value)
}  // namespace ItemKind

// ItemRow.status of a tool item.
namespace ToolStatus {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Pending = static_cast<int>(orilo::ToolStatus::Pending),
    Running = static_cast<int>(orilo::ToolStatus::Running),
    Done = static_cast<int>(orilo::ToolStatus::Done),
    Failed = static_cast<int>(orilo::ToolStatus::Failed),
    Denied = static_cast<int>(orilo::ToolStatus::Denied),
};
Q_ENUM_NS(Value)
}  // namespace ToolStatus

// ItemRow.status of an approval item.
namespace ApprovalState {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Pending = static_cast<int>(orilo::ApprovalState::Pending),
    Allowed = static_cast<int>(orilo::ApprovalState::Allowed),
    AllowedAll = static_cast<int>(orilo::ApprovalState::AllowedAll),
    AutoAllowed = static_cast<int>(orilo::ApprovalState::AutoAllowed),
    Denied = static_cast<int>(orilo::ApprovalState::Denied),
    Expired = static_cast<int>(orilo::ApprovalState::Expired),
};
Q_ENUM_NS(Value)
}  // namespace ApprovalState

// The answer to an approval, answer_permission.
namespace PermissionChoice {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Allow = 0,
    AllowAll = 1,
    Deny = 2,
};
Q_ENUM_NS(Value)
}  // namespace PermissionChoice

// ItemRow.status of a notice item.
namespace NoticeLevel {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Info = static_cast<int>(orilo::NoticeLevel::Info),
    Error = static_cast<int>(orilo::NoticeLevel::Error),
};
Q_ENUM_NS(Value)
}  // namespace NoticeLevel

// DisplayBlock.kind, a row of an answer's blocks.
namespace BlockKind {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Text = markdown::DisplayBlock::Text,
    Code = markdown::DisplayBlock::Code,
    Heading = markdown::DisplayBlock::Heading,
    Quote = markdown::DisplayBlock::Quote,
    Pending = markdown::DisplayBlock::Pending,
};
Q_ENUM_NS(Value)
}  // namespace BlockKind

// PreviewLine.kind, a row of an approval's detail lines.
namespace LineKind {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Plain = view::PreviewLine::Plain,
    Removed = view::PreviewLine::Removed,
    Added = view::PreviewLine::Added,
};
Q_ENUM_NS(Value)
}  // namespace LineKind

// ConversationRow.kind, a row of the sidebar.
namespace ConversationKind {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    ProjectHeader = view::ConversationRow::ProjectHeader,
    Conversation = view::ConversationRow::Conversation,
    ArchivedHeader = view::ConversationRow::ArchivedHeader,
    Archived = view::ConversationRow::Archived,
};
Q_ENUM_NS(Value)
}  // namespace ConversationKind

}  // namespace orilo::ui
