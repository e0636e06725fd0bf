#include "test_harness.h"

#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>

namespace orilo::ui {

namespace {

QList<ListModel::Row> rows_of(const QVariantList& rows) {
    QList<ListModel::Row> out;
    for (const QVariant& row : rows)
        out.append(row.toList());
    return out;
}

}  // namespace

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

ListModel* TestHarness::make_model(const QStringList& roles, const QVariantList& rows) {
    QList<QByteArray> names;
    for (const QString& role : roles)
        names.append(role.toUtf8());
    return new ListModel(names, rows_of(rows), this);
}

void TestHarness::set_row(ListModel* model, int index, const QVariantList& row) {
    model->set(index, row);
}

void TestHarness::insert_rows(ListModel* model, int index, const QVariantList& rows) {
    model->insert(index, rows_of(rows));
}

void TestHarness::remove_rows(ListModel* model, int index, int count) {
    model->remove(index, count);
}

void apply_fixture(MainWindow& window, const QVariantMap& fixture, QObject* owner) {
    const QVariantMap theme = fixture.value(QStringLiteral("theme")).toMap();
    if (theme.contains(QStringLiteral("dark")))
        window.theme()->write_dark(theme.value(QStringLiteral("dark")).toBool());
    if (theme.contains(QStringLiteral("reduced_motion")))
        window.theme()->write_reduced_motion(
            theme.value(QStringLiteral("reduced_motion")).toBool());

    const QVariantMap properties = fixture.value(QStringLiteral("properties")).toMap();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        window.setProperty(it.key().toUtf8().constData(), it.value());

    const QVariantMap models = fixture.value(QStringLiteral("models")).toMap();
    for (auto it = models.begin(); it != models.end(); ++it) {
        const QVariantMap model = it.value().toMap();
        QList<QByteArray> roles;
        for (const QString& role : model.value(QStringLiteral("roles")).toStringList())
            roles.append(role.toUtf8());
        auto* made =
            new ListModel(roles, rows_of(model.value(QStringLiteral("rows")).toList()), owner);
        window.setProperty(it.key().toUtf8().constData(),
                           QVariant::fromValue(static_cast<QAbstractItemModel*>(made)));
    }
}

}  // namespace orilo::ui
