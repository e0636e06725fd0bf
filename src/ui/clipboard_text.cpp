/*
 * Reads the system clipboard's text afresh on each call, or an empty string without a clipboard.
 */
#include "ui/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orilo::ui {

QString ClipboardText::text() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

}  // namespace orilo::ui
