#include "ui/po_translator.h"

#include "i18n/embedded.h"
#include "i18n/po.h"

namespace orilo::ui {

PoTranslator::PoTranslator(QObject* parent) : PoTranslator(i18n::embedded_catalogue(), parent) {}

PoTranslator::PoTranslator(std::string_view catalogue, QObject* parent) : QTranslator(parent) {
    for (const i18n::PoEntry& entry : i18n::parse_po_entries(catalogue)) {
        Forms forms;
        forms.english_plural = QString::fromStdString(entry.msgid_plural);
        for (const std::string& form : entry.msgstr)
            forms.spanish << QString::fromStdString(form);
        entries_.insert(QByteArray::fromStdString(entry.msgid), forms);
    }
}

Status<std::string> PoTranslator::select(std::string_view code) {
    if (code.empty() || code == "en") {
        spanish_ = false;
    } else if (code == "es") {
        spanish_ = true;
    } else {
        return fail(std::string("the screens carry no translation for this language"));
    }
    return Unit{};
}

QString PoTranslator::translate(const char* /*context*/, const char* source_text,
                                const char* /*disambiguation*/, int n) const {
    if (source_text == nullptr)
        return {};
    const auto found = entries_.constFind(QByteArray(source_text));
    if (found == entries_.constEnd())
        return {};
    const Forms& forms = found.value();
    // Without a count (n < 0) the singular; with one, the singular only for exactly 1.
    const bool plural = n >= 0 && n != 1 && !forms.english_plural.isEmpty();
    // An empty result shows the source text, which is the English singular.
    const QString english = plural ? forms.english_plural : QString();
    if (!spanish_)
        return english;
    const qsizetype index = plural ? 1 : 0;
    if (index < forms.spanish.size() && !forms.spanish[index].isEmpty()) {
        return forms.spanish[index];
    }
    return english;
}

}  // namespace orilo::ui
