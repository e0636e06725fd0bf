#pragma once

// Answers the screens' qsTr calls from the same Spanish catalogue that tr reads, with the
// plural forms that tr does not need. A counted text is looked up with its count, as in
//   qsTr("{n} command running", "", n).replace("{n}", n)
// and gets its singular form only for exactly 1, in English as in Spanish. Install it once
// for the whole run; after select, call QQmlEngine::retranslate().

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <atomic>
#include <string>
#include <string_view>

#include "runtime/result.h"

namespace orilo::ui {

class PoTranslator : public QTranslator {
  public:
    // Reads the embedded catalogue.
    explicit PoTranslator(QObject* parent = nullptr);
    // Reads the given catalogue text in PO format.
    PoTranslator(std::string_view catalogue, QObject* parent);

    // "es" selects the catalogue; "en" and "" the screens' own English texts. Any other code
    // fails with the reason and leaves the selection as it was.
    Status<std::string> select(std::string_view code);
    bool spanish() const { return spanish_; }

    QString translate(const char* context, const char* source_text,
                      const char* disambiguation = nullptr, int n = -1) const override;
    // Never empty: the English plural forms come from here too.
    bool isEmpty() const override { return false; }

  private:
    struct Forms {
        QString english_plural;  // empty for a text without plural forms
        QStringList spanish;     // singular first, then the plural
    };

    QHash<QByteArray, Forms> entries_;
    std::atomic<bool> spanish_{false};
};

}  // namespace orilo::ui
