/*
 * Puts a MainWindow and the name harness into a QML engine, so that tests can write its state,
 * build and change models and see the callbacks it raises. Row changes go through the fixture
 * functions, and their errors become JavaScript exceptions in the calling test. Rows made by type
 * start from row_shape's defaults, which made_row overlays with the test's fields before they turn
 * into models. State goes through write_state, one table of writers by property name that single
 * writes and whole fixtures share.
 */
#include "test_harness.h"

#include <QHash>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include "app/row_variants.h"
#include "fixture_models.h"
#include "markdown/markdown.h"
#include "row_shapes.h"

namespace orilo::ui {

TestHarness::TestHarness(QQmlEngine& engine, PoTranslator& translator)
    : engine_(engine), translator_(translator), window_(std::make_unique<MainWindow>()) {
    window_->attach_to(engine_);
    // Each callback visited is replaced by one that emits raised with its name and arguments: a
    // call with 3 and true arrives as the list [3, true]. One signal thus serves callbacks of
    // different signatures.
    window_->callbacks().visit([this](const char* name, auto& callback) {
        callback.install([this, name](auto... args) {
            emit raised(QString::fromLatin1(name), QVariantList{QVariant::fromValue(args)...});
        });
    });
    engine_.rootContext()->setContextProperty(QStringLiteral("harness"), this);
}

TestHarness::~TestHarness() = default;

void TestHarness::reset() {
    // A new window supplies the initial values, so they need not be repeated here. The models are
    // made new with the lasting window as their parent, since fresh is gone on return.
    const MainWindow fresh;
    window_->write_view(fresh.view());
#define ORILO_RESET_STATE(type, name, initial) window_->write_##name(fresh.name());
    ORILO_MAIN_WINDOW_STATE(ORILO_RESET_STATE)
#undef ORILO_RESET_STATE
#define ORILO_RESET_MODEL(name) window_->write_##name(new ListModel({}, {}, window_.get()));
    ORILO_MAIN_WINDOW_MODELS(ORILO_RESET_MODEL)
#undef ORILO_RESET_MODEL
    window_->theme()->write_dark(false);
    window_->theme()->write_reduced_motion(false);
}

bool TestHarness::select_language(const QString& code) {
    if (!translator_.select(code.toStdString()).ok())
        return false;
    // Without this, bindings already evaluated would keep the strings of the previous language. A
    // failed select returns before it, with nothing re-evaluated.
    engine_.retranslate();
    return true;
}

void TestHarness::report(const Status<QString>& status) {
    if (!status)
        engine_.throwError(status.error());
}

ListModel* TestHarness::make_model(const QStringList& roles, const QVariantList& rows) {
    // The harness is the parent because an object without one, returned to QML from a call, would
    // pass to the JavaScript engine, which may collect it while C++ still uses it.
    auto made = fixture_model(roles, rows, this);
    if (!made) {
        engine_.throwError(made.error());
        return nullptr;
    }
    return *made;
}

void TestHarness::set_row(ListModel* model, int index, const QVariant& row) {
    if (!model)
        return engine_.throwError(QStringLiteral("set_row: no model"));
    report(set_fixture_row(*model, index, row));
}

void TestHarness::insert_rows(ListModel* model, int index, const QVariantList& rows) {
    if (!model)
        return engine_.throwError(QStringLiteral("insert_rows: no model"));
    report(insert_fixture_rows(*model, index, rows));
}

void TestHarness::reset_rows(ListModel* model, const QVariantList& rows) {
    if (!model)
        return engine_.throwError(QStringLiteral("reset_rows: no model"));
    report(reset_fixture_rows(*model, rows));
}

void TestHarness::remove_rows(ListModel* model, int index, int count) {
    if (!model)
        return engine_.throwError(QStringLiteral("remove_rows: no model"));
    if (index < 0 || count < 0 || index + count > model->count())
        return engine_.throwError(QStringLiteral("remove_rows: rows out of range"));
    model->remove(index, count);
}

QStringList TestHarness::row_roles(const QString& type) const {
    const auto shape = row_shape(type);
    if (!shape) {
        engine_.throwError(QStringLiteral("no row type %1").arg(type));
        return {};
    }
    return shape->roles;
}

Result<QVariantMap, QString> TestHarness::made_row(const QString& type,
                                                   const QVariantMap& fields) const {
    const auto shape = row_shape(type);
    if (!shape)
        return fail(QStringLiteral("no row type %1").arg(type));
    // Starts from a full row, so fields need to name only what differs. A name the defaults lack
    // is an error, which catches misspelt roles.
    QVariantMap row = shape->defaults;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const auto kept = row.find(it.key());
        if (kept == row.end())
            return fail(QStringLiteral("row type %1 has no role %2").arg(type, it.key()));
        if (!it.value().isValid())
            continue;  // left undefined: the default
        const bool child = shape->types.value(it.key()) == QStringLiteral("var");
        // A list given for a child role stands for its rows alone; another kind of value, such as
        // a full description or a model, replaces the default whole.
        if (child && it.value().metaType().id() == QMetaType::QVariantList) {
            const QString child_type = shape->child_types.value(it.key()).toString();
            QVariantList rows;
            for (const QVariant& given : it.value().toList()) {
                if (child_type.isEmpty() || given.metaType().id() != QMetaType::QVariantMap) {
                    rows.append(given);
                    continue;
                }
                auto child_row = made_row(child_type, given.toMap());
                if (!child_row)
                    return child_row;
                rows.append(std::move(child_row).value());
            }
            // Only the rows of the default description change, so the child keeps its full role
            // list: for an item, {blocks: [{}]} gives one block of defaults under all the block
            // roles.
            QVariantMap model = kept->toMap();
            model.insert(QStringLiteral("rows"), rows);
            *kept = model;
        } else {
            *kept = it.value();
        }
    }
    return row;
}

QVariantMap TestHarness::row(const QString& type, const QVariantMap& fields) const {
    auto made = made_row(type, fields);
    if (!made) {
        engine_.throwError(made.error());
        return {};
    }
    return std::move(made).value();
}

ListModel* TestHarness::make_rows(const QString& type, const QVariantList& fields) {
    const auto shape = row_shape(type);
    if (!shape) {
        engine_.throwError(QStringLiteral("no row type %1").arg(type));
        return nullptr;
    }
    QVariantList rows;
    for (const QVariant& given : fields) {
        auto made = made_row(type, given.toMap());
        if (!made) {
            engine_.throwError(made.error());
            return nullptr;
        }
        rows.append(std::move(made).value());
    }
    // The rows still hold children as descriptions; make_model turns those into models.
    return make_model(shape->roles, rows);
}

QVariantMap TestHarness::row_types(const QString& type) const {
    const auto shape = row_shape(type);
    if (!shape) {
        engine_.throwError(QStringLiteral("no row type %1").arg(type));
        return {};
    }
    return shape->types;
}

QVariantMap TestHarness::readonly_properties(QObject* object) const {
    QVariantMap out;
    if (!object)
        return out;
    const QMetaObject* meta = object->metaObject();
    // Starting at QObject's own property count skips what every object inherits, such as
    // objectName. Types are spelled as row_types spells them, so a test can compare the two
    // directly.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            out.insert(QString::fromLatin1(property.name()), qml_type_name(property.metaType()));
    }
    return out;
}

void TestHarness::set_state(const QString& name, const QVariant& value) {
    report(write_state(*window_, name, value));
}

void TestHarness::apply_fixture(const QVariantMap& fixture) {
    report(orilo::ui::apply_fixture(*window_, fixture, this));
}

QString TestHarness::stale_pixel(QQuickItem* item) const {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !window->screen()) {
        engine_.throwError(QStringLiteral("stale_pixel: an item in a shown window"));
        return {};
    }
    // The screen image is taken before the scene is rendered afresh, so it holds what was on show
    // up to then.
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    const QImage drawn = window->grabWindow();
    if (shown.isNull() || shown.size() != drawn.size()) {
        engine_.throwError(QStringLiteral("stale_pixel: the window's shown image cannot be read"));
        return {};
    }
    // Rounded outwards and cut to the image: an item from x 10.4 to 15.4 covers columns 10 to 15.
    // An item outside the window leaves an empty area, and the result is then empty, as for a
    // match.
    const QRect area = item->mapRectToScene(item->boundingRect()).toAlignedRect() & drawn.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The mask drops the alpha byte, so 0xff102030 and 0x00102030 count as equal. The
            // first difference in reading order is returned, relative to the area's corner.
            if ((shown.pixel(x, y) & 0xffffff) != (drawn.pixel(x, y) & 0xffffff))
                return QStringLiteral("%1,%2").arg(x - area.left()).arg(y - area.top());
        }
    }
    return {};
}

QVariantList TestHarness::answer_blocks(const QString& markdown) const {
    QVariantList rows;
    // Each list is wrapped in a QVariant to stay one row; appended bare, its values would be
    // joined to the outer list.
    for (const markdown::DisplayBlock& block : markdown::markdown_blocks(markdown.toStdString()))
        rows.append(QVariant(app::block_roles().values(block)));
    return rows;
}

namespace {

template <typename T>
bool write_value(const QVariant& value, void (MainWindow::*write)(const T&), MainWindow& window) {
    if (!value.canConvert<T>())
        return false;
    (window.*write)(value.value<T>());
    return true;
}

bool write_model(const QVariant& value, void (MainWindow::*write)(QAbstractItemModel*),
                 MainWindow& window) {
    QAbstractItemModel* model = nullptr;
    // Null clears the property, while an object that is not an item model is refused.
    if (!value.isNull()) {
        model = qobject_cast<QAbstractItemModel*>(value.value<QObject*>());
        if (!model)
            return false;
    }
    (window.*write)(model);
    return true;
}

}  // namespace

Status<QString> write_state(MainWindow& window, const QString& name, const QVariant& value) {
    using Writer = bool (*)(MainWindow&, const QVariant&);
    // Built once from the same macro lists that reset() walks, so a property added to those lists
    // gains its writer here without further work. The lambdas capture nothing, which lets them be
    // plain function pointers.
    static const QHash<QString, Writer> writers = {{QStringLiteral("view"),
                                                    [](MainWindow& w, const QVariant& v) {
                                                        if (!v.canConvert<int>())
                                                            return false;
                                                        w.write_view(v.toInt());
                                                        return true;
                                                    }},
#define ORILO_STATE_WRITER(type, name, initial)                     \
    {QStringLiteral(#name), [](MainWindow& w, const QVariant& v) {  \
         return write_value<type>(v, &MainWindow::write_##name, w); \
     }},
                                                   ORILO_MAIN_WINDOW_STATE(ORILO_STATE_WRITER)
#undef ORILO_STATE_WRITER
#define ORILO_MODEL_WRITER(name)                                   \
    {QStringLiteral(#name), [](MainWindow& w, const QVariant& v) { \
         return write_model(v, &MainWindow::write_##name, w);      \
     }},
                                                       ORILO_MAIN_WINDOW_MODELS(ORILO_MODEL_WRITER)
#undef ORILO_MODEL_WRITER
    };
    const auto writer = writers.find(name);
    if (writer == writers.end())
        return fail(QStringLiteral("MainWindow has no property %1").arg(name));
    if (!(*writer)(window, value))
        return fail(QStringLiteral("property %1 does not take that value").arg(name));
    return Unit{};
}

Status<QString> apply_fixture(MainWindow& window, const QVariantMap& fixture, QObject* owner) {
    // A section left out converts to an empty map and changes nothing. The first error stops the
    // run, and what was written before it stays.
    const QVariantMap theme = fixture.value(QStringLiteral("theme")).toMap();
    if (theme.contains(QStringLiteral("dark")))
        window.theme()->write_dark(theme.value(QStringLiteral("dark")).toBool());
    if (theme.contains(QStringLiteral("reduced_motion")))
        window.theme()->write_reduced_motion(
            theme.value(QStringLiteral("reduced_motion")).toBool());

    const QVariantMap properties = fixture.value(QStringLiteral("properties")).toMap();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (auto written = write_state(window, it.key(), it.value()); !written)
            return written;
    }

    const QVariantMap models = fixture.value(QStringLiteral("models")).toMap();
    for (auto it = models.begin(); it != models.end(); ++it) {
        auto made = fixture_model(it.value().toMap(), owner);
        if (!made)
            return fail(QStringLiteral("model %1: %2").arg(it.key(), made.error()));
        // Passed as QObject* because write_model reads it back as that type. A refused model is
        // deleted here, as no property holds it; an accepted one stays with the owner.
        if (!write_state(window, it.key(), QVariant::fromValue(static_cast<QObject*>(*made)))) {
            delete *made;
            return fail(QStringLiteral("MainWindow has no model %1").arg(it.key()));
        }
    }
    return Unit{};
}

}  // namespace orilo::ui
