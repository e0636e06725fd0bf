import QtQuick
import Orilo

// The content area under the header: the conversation stack (welcome pane,
// new-conversation page, conversation pane), the plan usage panel and the
// kanban board, stacked back to front. Exactly one layer is meant to be seen;
// a layer at opacity 0 is not drawn and takes no input.
Item {
    id: layers

    // The window's content is loaded: the pane takes its rows.
    property bool loaded: true

    readonly property int view: MainWindow.view
    readonly property bool has_selection: MainWindow.selected_id !== ""
    readonly property bool pane_visible: has_selection && MainWindow.selected_has_workdir
    readonly property bool new_conversation_shown: has_selection && !MainWindow.selected_has_workdir
    readonly property real new_conversation_scale: new_conversation_shown ? 1 : 0.94
    readonly property real conversation_stack_x: view === View.Classic ? 0 : -24

    readonly property alias conversation_pane: conversation_pane
    readonly property alias new_conversation_page: new_conversation_page
    readonly property alias usage_panel: usage_panel
    readonly property alias kanban_board: kanban_board

    // The core's focus request after a selection or a chosen folder: the page in front takes
    // the keys, so nothing typed goes to the composer behind the folder page.
    function focus_shown_page() {
        if (new_conversation_shown)
            new_conversation_page.focus_path_field();
        else if (pane_visible)
            conversation_pane.focus_composer();
    }

    FadingLayer {
        id: conversation_stack
        objectName: "conversation_stack"
        width: layers.width
        height: layers.height
        x: layers.conversation_stack_x
        shown: layers.view === View.Classic
        focus_home: layers
        Behavior on x  {
            HouseAnimation {
            }
        }

        Loader {
            id: welcome_pane
            objectName: "welcome_pane"
            width: conversation_stack.width
            height: conversation_stack.height
            active: !layers.has_selection
            sourceComponent: WelcomePane {
            }
        }

        FadingLayer {
            id: new_conversation_layer
            objectName: "new_conversation_layer"
            width: conversation_stack.width
            height: conversation_stack.height
            shown: layers.new_conversation_shown
            focus_home: layers
            fade_duration: Theme.duration_slow
            transform: Scale {
                origin.x: layers.width / 2
                origin.y: layers.height / 2
                xScale: new_conversation_layer.scale_value
                yScale: new_conversation_layer.scale_value
            }
            property real scale_value: layers.new_conversation_scale
            Behavior on scale_value  {
                HouseAnimation {
                    duration: Theme.duration_slow
                }
            }

            NewConversationPage {
                id: new_conversation_page
                width: conversation_stack.width
                height: layers.height
                conversation_title: MainWindow.selected_title
                folder_error: MainWindow.workdir_error
                recent_folders: MainWindow.recent_folders
                onChoose_folder: MainWindow.choose_folder()
                onSet_workdir: path => MainWindow.set_workdir(path)
            }
        }

        FadingLayer {
            id: conversation_pane_layer
            objectName: "conversation_pane_layer"
            width: conversation_stack.width
            height: conversation_stack.height
            shown: layers.pane_visible
            focus_home: layers
            fade_duration: Theme.duration_slow

            ConversationPane {
                id: conversation_pane
                width: conversation_stack.width
                height: layers.height
                y: layers.pane_visible ? 0 : 18
                Behavior on y  {
                    HouseAnimation {
                        duration: Theme.duration_slow
                    }
                }
                signed_in: MainWindow.account_state === AccountState.SignedIn
                in_front: conversation_stack.shown && conversation_pane_layer.shown
                conversation_id: MainWindow.selected_id
                column: MainWindow.selected_column
                description: MainWindow.selected_description
                folder: MainWindow.selected_workdir
                items: layers.loaded ? MainWindow.items : null
                running_commands: MainWindow.running_commands
                mode: MainWindow.selected_mode
                running: MainWindow.selected_running
                title: MainWindow.selected_title
                onAnswer_permission: (request_id, choice) => MainWindow.answer_permission(request_id, choice)
                onCopy_text: text => MainWindow.copy_text(text)
                onKill_job: job_id => MainWindow.kill_job(job_id)
                onOpen_link: url => MainWindow.open_link(url)
                onSave_details: (conversation_id, title, description) => MainWindow.save_details(conversation_id, title, description)
                onSend_message: text => MainWindow.send_message(text)
                onSet_mode: mode => MainWindow.set_mode(mode)
                onStop: MainWindow.stop()
            }
        }
    }

    FadingLayer {
        id: usage_layer
        objectName: "usage_layer"
        width: layers.width
        height: layers.height
        shown: layers.view === View.Usage
        focus_home: layers

        UsagePanel {
            id: usage_panel
            width: layers.width
            height: layers.height
            y: layers.view === View.Usage ? 0 : 18
            Behavior on y  {
                HouseAnimation {
                }
            }
            shown: layers.view === View.Usage
            available: MainWindow.usage_available
            has_tokens: MainWindow.usage_has_tokens
            refreshing: MainWindow.usage_refreshing
            message: MainWindow.usage_message
            rows: MainWindow.usage_rows
            paused: MainWindow.usage_paused
            peak_message: MainWindow.usage_peak_message
            cached_tokens: MainWindow.usage_cached_tokens
            input_tokens: MainWindow.usage_input_tokens
            output_tokens: MainWindow.usage_output_tokens
            total_tokens: MainWindow.usage_total_tokens
            // Follows the clock only while drawn: a hidden label's every change still reaches
            // assistive technology.
            Binding on updated_text  {
                when: usage_layer.visible
                value: MainWindow.usage_updated_text
                restoreMode: Binding.RestoreNone
            }
            onOpen_usage_page: MainWindow.open_usage_page()
            onRefresh_usage: MainWindow.refresh_usage()
        }
    }

    FadingLayer {
        id: board_layer
        objectName: "board_layer"
        width: layers.width
        height: layers.height
        shown: layers.view === View.Kanban
        focus_home: layers

        KanbanBoard {
            id: kanban_board
            width: layers.width
            height: layers.height
            x: layers.view === View.Kanban ? 0 : 24
            Behavior on x  {
                HouseAnimation {
                }
            }
            in_front: board_layer.shown
            all_projects: MainWindow.board_all_projects
            content_height: MainWindow.board_content_height
            cards: MainWindow.cards
            project_filter_id: MainWindow.board_filter_id
            project_filter_title: MainWindow.board_filter_name
            lanes: MainWindow.lanes
            project_filter: MainWindow.project_filter
            column_counts: MainWindow.column_heights
            onArchive_card: id => MainWindow.archive_card(id)
            onRefresh_board: MainWindow.refresh_board()
            onDelete_card: id => MainWindow.delete_card(id)
            onEdit_card: id => MainWindow.edit_card(id)
            onSet_kanban_project: id => MainWindow.set_kanban_project(id)
            onMove_card: (id, column) => MainWindow.move_card(id, column)
            onStart_new_card: project_id => MainWindow.start_new_card(project_id)
            onOpen_card: id => MainWindow.open_card(id)
            onSave_card: (key, title, description) => MainWindow.save_card(key, title, description)
        }
    }
}
