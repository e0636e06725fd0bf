#include "test_harness.h"

#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>

#include "fixture_models.h"

namespace orilo::ui {

TestHarness::TestHarness(QQmlEngine& engine, PoTranslator& translator)
    : engine_(engine), translator_(translator), window_(std::make_unique<MainWindow>()) {
    window_->attach_to(engine_);
    window_->callbacks().visit([this](const char* name, auto& callback) {
        callback.install([this, name](auto... args) {
            emit raised(QString::fromLatin1(name), QVariantList{QVariant::fromValue(args)...});
        });
    });
    engine_.rootContext()->setContextProperty(QStringLiteral("harness"), this);
}

TestHarness::~TestHarness() = default;

void TestHarness::reset() {
    MainWindow fresh;
    const QMetaObject* meta = window_->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        QVariant initial = property.read(&fresh);
        if (initial.canConvert<QAbstractItemModel*>())
            initial = QVariant::fromValue(
                static_cast<QAbstractItemModel*>(new ListModel({}, {}, window_.get())));
        property.write(window_.get(), initial);
    }
    window_->theme()->write_dark(false);
    window_->theme()->write_reduced_motion(false);
}

bool TestHarness::select_language(const QString& code) {
    if (!translator_.select(code.toStdString()).ok())
        return false;
    engine_.retranslate();
    return true;
}

void TestHarness::report(const Status<QString>& status) {
    if (!status)
        engine_.throwError(status.error());
}

ListModel* TestHarness::make_model(const QStringList& roles, const QVariantList& rows) {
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

void TestHarness::remove_rows(ListModel* model, int index, int count) {
    if (!model)
        return engine_.throwError(QStringLiteral("remove_rows: no model"));
    if (index < 0 || count < 0 || index + count > model->count())
        return engine_.throwError(QStringLiteral("remove_rows: rows out of range"));
    model->remove(index, count);
}

void TestHarness::apply_fixture(const QVariantMap& fixture) {
    report(orilo::ui::apply_fixture(*window_, fixture, this));
}

Status<QString> apply_fixture(MainWindow& window, const QVariantMap& fixture, QObject* owner) {
    const QVariantMap theme = fixture.value(QStringLiteral("theme")).toMap();
    if (theme.contains(QStringLiteral("dark")))
        window.theme()->write_dark(theme.value(QStringLiteral("dark")).toBool());
    if (theme.contains(QStringLiteral("reduced_motion")))
        window.theme()->write_reduced_motion(
            theme.value(QStringLiteral("reduced_motion")).toBool());

    const QVariantMap properties = fixture.value(QStringLiteral("properties")).toMap();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QByteArray name = it.key().toUtf8();
        if (window.metaObject()->indexOfProperty(name.constData()) < 0)
            return fail(QStringLiteral("MainWindow has no property %1").arg(it.key()));
        if (!window.setProperty(name.constData(), it.value()))
            return fail(QStringLiteral("property %1 does not take that value").arg(it.key()));
    }

    const QVariantMap models = fixture.value(QStringLiteral("models")).toMap();
    for (auto it = models.begin(); it != models.end(); ++it) {
        auto made = fixture_model(it.value().toMap(), owner);
        if (!made)
            return fail(QStringLiteral("model %1: %2").arg(it.key(), made.error()));
        const QByteArray name = it.key().toUtf8();
        if (window.metaObject()->indexOfProperty(name.constData()) < 0 ||
            !window.setProperty(name.constData(),
                                QVariant::fromValue(static_cast<QAbstractItemModel*>(*made)))) {
            delete *made;
            return fail(QStringLiteral("MainWindow has no model %1").arg(it.key()));
        }
    }
    return Unit{};
}

}  // namespace orilo::ui
