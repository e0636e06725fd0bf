#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "runtime/result.h"
#include "ui/list_model.h"
#include "ui/main_window.h"
#include "ui/po_translator.h"

class QQmlEngine;
class QQuickItem;

namespace orilo::ui {

// Sets MainWindow properties, Theme switches and models (made with owner as parent) from a
// fixture: {"theme": {"dark": true}, "properties": {...},
//           "models": {"items": {"roles": [...], "rows": [[...], ...]}}}.
// The models' form, nested child models included, is described in fixture_models.h.
Status<QString> apply_fixture(MainWindow& window, const QVariantMap& fixture, QObject* owner);
// Writes one MainWindow property or model by name, as the core would: the screens cannot.
Status<QString> write_state(MainWindow& window, const QString& name, const QVariant& value);

// What QML tests and ui-shot reach as `harness`: the engine's MainWindow with every callback
// recorded, models made from plain lists, fixtures, the language and a reset.
class TestHarness : public QObject {
    Q_OBJECT

  public:
    // Attaches a fresh MainWindow to engine and records its callbacks.
    TestHarness(QQmlEngine& engine, PoTranslator& translator);
    ~TestHarness() override;

    MainWindow& window() { return *window_; }

    // Every state property, model and Theme switch back to its initial value.
    Q_INVOKABLE void reset();
    // "en", "es" or "": the language of qsTr, retranslating the engine.
    Q_INVOKABLE bool select_language(const QString& code);

    // A model with the given roles and rows: each row a list of values in role order or an
    // object by role name; a value {roles: [...], rows: [...]} is a nested child model (see
    // fixture_models.h). A malformed row throws a JavaScript error.
    Q_INVOKABLE orilo::ui::ListModel* make_model(const QStringList& roles,
                                                 const QVariantList& rows);
    // Nested child models of the row are kept and changed in place, as the core does.
    Q_INVOKABLE void set_row(orilo::ui::ListModel* model, int index, const QVariant& row);
    Q_INVOKABLE void insert_rows(orilo::ui::ListModel* model, int index, const QVariantList& rows);
    Q_INVOKABLE void remove_rows(orilo::ui::ListModel* model, int index, int count);
    Q_INVOKABLE void reset_rows(orilo::ui::ListModel* model, const QVariantList& rows);

    // The blocks of an answer's Markdown as the core converts it, each [kind, language, styled,
    // text, pending, level, is_list] in the order of a blocks model's roles.
    Q_INVOKABLE QVariantList answer_blocks(const QString& markdown) const;

    // Where the window shows item's area unlike a fresh drawing of the window: "x,y" of the
    // first such pixel in item, "" where none is. What the window shows is what its last frames
    // left on the screen (the backing store the software scene graph draws into), so a part of
    // an earlier frame that was never drawn over shows here.
    Q_INVOKABLE QString stale_pixel(QQuickItem* item) const;

    // The core's row types (see row_shapes.h): the roles of one, in model order.
    Q_INVOKABLE QStringList row_roles(const QString& type) const;
    // A row of the type by role name: the default-made row's values with fields over them (an
    // undefined field keeps its default); an unknown role throws. A child role's rows may be
    // given as a plain list, those by role name with their defaults too; set_row brings the
    // kept child model to them.
    Q_INVOKABLE QVariantMap row(const QString& type, const QVariantMap& fields) const;
    // A model of the type whose rows are made by row() from fields by role name.
    Q_INVOKABLE orilo::ui::ListModel* make_rows(const QString& type, const QVariantList& fields);
    // Each role's QML type name, and an object's read-only properties with theirs (a row
    // mirror's roles), to hold the two side by side.
    Q_INVOKABLE QVariantMap row_types(const QString& type) const;
    Q_INVOKABLE QVariantMap readonly_properties(QObject* object) const;

    // See write_state and apply_fixture above; a failure throws a JavaScript error.
    Q_INVOKABLE void set_state(const QString& name, const QVariant& value);
    Q_INVOKABLE void apply_fixture(const QVariantMap& fixture);

  signals:
    // A MainWindow callback was raised.
    void raised(const QString& name, const QVariantList& args);

  private:
    void report(const Status<QString>& status);
    Result<QVariantMap, QString> made_row(const QString& type, const QVariantMap& fields) const;

    QQmlEngine& engine_;
    PoTranslator& translator_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace orilo::ui
