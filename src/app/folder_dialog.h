#pragma once

// The desktop's folder dialog: the portal's file chooser over D-Bus, or zenity when no
// portal answers. The answer names the conversation the dialog was opened for.

#include <asio.hpp>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "runtime/main_thread.h"
#include "runtime/result.h"
#include "runtime/worker_runtime.h"

namespace orilo::app {

struct FolderRequest {
    std::string conversation_id;  // the conversation selected when the dialog opened
    std::string title;
    std::string start_folder;  // empty: the dialog's own choice
};

// Hands a closure to the main thread; callable from any thread, kept by value.
using PostToMain = std::function<void(Closure)>;

// Runs on the main thread with the chosen folder as text, exactly as picked.
using FolderChosen = std::function<void(std::string conversation_id, std::string folder)>;
// Runs on the main thread when no dialog could be shown at all.
using NoFolderDialog = std::function<void(std::string conversation_id)>;

// Call on the main thread, with a Qt event loop running it. Returns at once; the portal
// answers through a D-Bus signal, zenity through `post`. A cancelled dialog calls nothing.
void open_folder_dialog(FolderRequest request, WorkerRuntime& runtime, PostToMain post,
                        FolderChosen on_chosen, NoFolderDialog on_no_dialog);

// The fallback alone: `zenity --file-selection --directory` found on PATH. Nothing when the
// user cancels; the error when zenity cannot be started.
asio::awaitable<Result<std::optional<std::string>, std::error_code>> zenity_choose_folder(
    std::string title, std::string start_folder);

}  // namespace orilo::app
