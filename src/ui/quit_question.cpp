#include "ui/quit_question.h"

#include <utility>

namespace orilo::ui {

void QuitQuestion::ask(QStringList unsaved, QString reason,
                       std::function<void(bool quit)> answered) {
    open_ = true;
    unsaved_ = std::move(unsaved);
    reason_ = std::move(reason);
    answered_ = std::move(answered);
    emit changed();
}

void QuitQuestion::answer(bool quit) {
    if (!open_)
        return;
    open_ = false;
    emit changed();
    // The answer may close the window, and this object with it.
    if (auto answered = std::exchange(answered_, {}))
        answered(quit);
}

}  // namespace orilo::ui
